import { Group, Paper, SimpleGrid, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatMoney, formatNumber } from '@/common/helpers/format';
import type { MonthSummary } from './month';

function Figure({ label, value, color, testId }: { label: string; value: string; color?: string; testId: string }) {
  return (
    <Paper withBorder p="sm" radius="sm">
      <Text size="xs" c="dimmed" tt="uppercase" fw={600}>
        {label}
      </Text>
      <Text size="lg" fw={600} c={color} data-testid={testId} style={{ whiteSpace: 'nowrap' }}>
        {value}
      </Text>
    </Paper>
  );
}

// The month at a glance: what the account held before and after it, what came in and went out.
export function MonthSummaryBar({ summary, count }: { summary: MonthSummary; count: number }) {
  const { t } = useTranslation('transactions');
  const money = (n: number | null) => (n === null ? '—' : formatMoney(n, summary.currency));
  return (
    <>
      <SimpleGrid cols={{ base: 2, md: 4 }} spacing="sm" mb={4}>
        <Figure label={t('summary.opening')} value={money(summary.opening)} testId="summary-opening" />
        <Figure label={t('summary.income')} value={money(summary.income)} color="teal.8" testId="summary-income" />
        <Figure label={t('summary.expenses')} value={money(-summary.expenses)} color="red.8" testId="summary-expenses" />
        <Figure label={t('summary.closing')} value={money(summary.closing)} testId="summary-closing" />
      </SimpleGrid>
      <Group justify="space-between" mb="sm">
        <Text size="xs" c="dimmed" data-testid="summary-count">
          {t('summary.count', { count, n: formatNumber(count, 0) })} · {t('summary.net')}: {money(summary.net)}
        </Text>
        {summary.opening === null && (
          <Text size="xs" c="dimmed">
            {t('summary.noBalances')}
          </Text>
        )}
      </Group>
    </>
  );
}
