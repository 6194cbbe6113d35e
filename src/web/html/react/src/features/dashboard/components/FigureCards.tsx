import { Paper, SimpleGrid, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatMoney } from '@/common/helpers/format';
import type { DashboardStats } from '../hooks';

// The month's working days and what the running contracts could earn in them.
export function FigureCards({ stats }: { stats: DashboardStats }) {
  const { t } = useTranslation('dashboard');
  const cards = [
    { key: 'workingDays', label: t('figures.workingDays'), value: String(stats.working_days_remaining) },
    { key: 'dailyRate', label: t('figures.dailyRate'), value: formatMoney(stats.total_daily_rate_eur, 'EUR') },
    { key: 'potential', label: t('figures.potential'), value: formatMoney(stats.earning_potential_eur, 'EUR') },
  ];
  return (
    <SimpleGrid cols={{ base: 1, sm: 3 }} mb="lg">
      {cards.map((c) => (
        <Paper key={c.key} withBorder p="md" radius="md" data-testid={`figure-${c.key}`}>
          <Text size="sm" c="dimmed">
            {c.label}
          </Text>
          <Text fw={600} size="xl">
            {c.value}
          </Text>
        </Paper>
      ))}
    </SimpleGrid>
  );
}
