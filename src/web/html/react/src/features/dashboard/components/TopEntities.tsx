import { BarChart } from '@mantine/charts';
import { Paper, Table, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatMoney, formatNumber } from '@/common/helpers/format';
import type { TopEntity } from '../hooks';

// The month's five largest clients or suppliers: a bar per currency, then the figures.
export function TopEntities({ title, entries, empty, testId }: { title: string; entries: TopEntity[]; empty: string; testId: string }) {
  const { t } = useTranslation('dashboard');
  const currencies = [...new Set(entries.map((e) => e.currency))];
  const chartData = entries.map((e) => ({ name: e.name, [e.currency]: e.total_amount }));
  return (
    <Paper withBorder p="md" radius="md" data-testid={testId}>
      <Title order={4} mb="sm">
        {title}
      </Title>
      {entries.length === 0 ? (
        <Text c="dimmed" size="sm">
          {empty}
        </Text>
      ) : (
        <>
          <BarChart
            h={Math.max(90, 40 * entries.length + 50)}
            maxBarWidth={24}
            data={chartData}
            dataKey="name"
            orientation="vertical"
            yAxisProps={{ width: 140 }}
            valueFormatter={(v) => formatNumber(v)}
            series={currencies.map((c, i) => ({ name: c, label: c === 'RON' ? 'lei' : c, color: ['teal.6', 'blue.6', 'grape.6', 'orange.6'][i % 4]! }))}
            type="stacked"
            withLegend={currencies.length > 1}
          />
          <Table mt="sm" striped>
            <Table.Thead>
              <Table.Tr>
                <Table.Th>{t('top.name')}</Table.Th>
                <Table.Th ta="right">{t('top.invoices')}</Table.Th>
                <Table.Th ta="right">{t('top.total')}</Table.Th>
              </Table.Tr>
            </Table.Thead>
            <Table.Tbody>
              {entries.map((e) => (
                <Table.Tr key={e.name}>
                  <Table.Td>{e.name}</Table.Td>
                  <Table.Td ta="right">{e.invoice_count}</Table.Td>
                  <Table.Td ta="right">{formatMoney(e.total_amount, e.currency)}</Table.Td>
                </Table.Tr>
              ))}
            </Table.Tbody>
          </Table>
        </>
      )}
    </Paper>
  );
}
