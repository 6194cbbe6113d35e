import { Button, Group, Paper, Stack, Text, Title } from '@mantine/core';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { DateField } from '@/common/components/DateField';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { toIsoDay } from '@/common/helpers/parse';
import { useTransactionCategories } from '@/features/transaction-categories/hooks';
import { currentMonth, shiftMonth } from '../month';
import { useExpenseReport } from '../report/hooks';
import { monthsBetween, pivot, type PivotLine } from '../report/pivot';
import { ReportChart } from '../report/ReportChart';
import { ReportTable } from '../report/ReportTable';

function Side({ title, lines, months, colorOf, side }: {
  title: string;
  lines: PivotLine[];
  months: string[];
  colorOf: (line: PivotLine) => string | null;
  side: 'expenses' | 'income';
}) {
  const { t } = useTranslation('transactions');
  return (
    <Paper withBorder p="sm" radius="sm" data-testid={`report-${side}`}>
      <Title order={4} mb="sm">
        {title}
      </Title>
      {lines.length === 0 ? (
        <Text size="sm" c="dimmed">
          {t(`report.none.${side}`)}
        </Text>
      ) : (
        <Stack gap="md">
          <ReportChart lines={lines} months={months} colorOf={colorOf} testId={`report-chart-${side}`} />
          <ReportTable lines={lines} months={months} testId={`report-table-${side}`} />
        </Stack>
      )}
    </Paper>
  );
}

export default function ExpenseReportPage() {
  const { t } = useTranslation('transactions');
  // The last twelve months, this one included.
  const [dateFrom, setDateFrom] = useState<string | null>(`${shiftMonth(currentMonth(), -11)}-01`);
  const [dateTo, setDateTo] = useState<string | null>(toIsoDay(new Date()));
  const report = useExpenseReport(dateFrom, dateTo);
  const categories = useTransactionCategories();

  const colors = useMemo(() => new Map((categories.data ?? []).map((c) => [c.id, c.color])), [categories.data]);
  const colorOf = (line: PivotLine) => (line.categoryId === null ? null : colors.get(line.categoryId) ?? null);

  return (
    <>
      <PageHeader title={t('report.title')}>
        <DateField label={t('report.dateFrom')} w={140} value={dateFrom} onChange={setDateFrom} data-testid="report-date-from" />
        <DateField label={t('report.dateTo')} w={140} value={dateTo} onChange={setDateTo} data-testid="report-date-to" />
      </PageHeader>
      <QueryState query={report}>
        {(rows) => {
          const months = monthsBetween(
            (dateFrom ?? rows[0]?.month ?? currentMonth()).slice(0, 7),
            (dateTo ?? rows[rows.length - 1]?.month ?? currentMonth()).slice(0, 7),
          );
          const p = pivot(rows, months, t('report.uncategorised'));
          return rows.length === 0 ? (
            <EmptyState
              title={t('report.emptyTitle')}
              text={t('report.emptyText')}
              action={
                <Button component={Link} to="/bank">
                  {t('emptyAction')}
                </Button>
              }
            />
          ) : (
            <Stack gap="md">
              <Group gap="xs">
                <Text size="sm" c="dimmed">
                  {t('report.note')}
                </Text>
              </Group>
              <Side title={t('report.expenses')} lines={p.expenses} months={p.months} colorOf={colorOf} side="expenses" />
              <Side title={t('report.income')} lines={p.income} months={p.months} colorOf={colorOf} side="income" />
            </Stack>
          );
        }}
      </QueryState>
    </>
  );
}
