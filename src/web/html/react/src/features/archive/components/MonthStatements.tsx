import { Paper, Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { QueryState } from '@/common/components/QueryState';
import { monthKey, type MonthRef } from '@/common/helpers/months';
import { useStatementImports } from '@/features/statements/hooks';

// The month's statement files: the archive always takes every one of them.
export function MonthStatements({ month }: { month: MonthRef }) {
  const { t } = useTranslation('archive');
  const overview = useStatementImports(36);
  return (
    <Paper withBorder p="md" radius="md" data-testid="archive-statements">
      <Title order={4} mb={4}>
        {t('statements.title')}
      </Title>
      <Text size="sm" c="dimmed" mb="sm">
        {t('statements.hint')}
      </Text>
      <QueryState query={overview}>
        {(months) => {
          const files = (months.find((m) => m.month === monthKey(month))?.statuses ?? []).flatMap((s) =>
            s.slots.filter((slot) => slot.document_id !== null).map((slot) => ({ iban: s.bank_account_iban, name: slot.filename ?? '' })),
          );
          return files.length === 0 ? (
            <Text size="sm">{t('statements.none')}</Text>
          ) : (
            <Stack gap={4}>
              {files.map((f) => (
                <Text size="sm" key={`${f.iban}-${f.name}`}>
                  {f.name}{' '}
                  <Text span c="dimmed" size="sm">
                    {f.iban}
                  </Text>
                </Text>
              ))}
            </Stack>
          );
        }}
      </QueryState>
    </Paper>
  );
}
