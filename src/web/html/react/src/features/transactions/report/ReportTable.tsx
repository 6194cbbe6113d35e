import { ScrollArea, Table, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatMoney, formatNumber } from '@/common/helpers/format';
import { monthTotals, type PivotLine, shortMonth } from './pivot';


// Categories down, months across, in RON.
export function ReportTable({ lines, months, testId }: { lines: PivotLine[]; months: string[]; testId: string }) {
  const { t } = useTranslation('transactions');
  const totals = monthTotals(lines, months);
  const grand = lines.reduce((s, l) => s + Math.round(l.total * 100), 0) / 100;
  // Month cells without the currency, to keep a year of months on screen; the totals carry it.
  const cell = (value: number | undefined) => (value ? formatNumber(value) : '—');
  return (
    <ScrollArea type="auto" offsetScrollbars>
      <Table striped withTableBorder verticalSpacing={4} horizontalSpacing={6} fz="xs" data-testid={testId}>
        <Table.Thead>
          <Table.Tr>
            <Table.Th miw={120}>{t('report.category')}</Table.Th>
            {months.map((m) => (
              <Table.Th key={m} ta="right" style={{ whiteSpace: 'nowrap' }}>
                {shortMonth(m)}
              </Table.Th>
            ))}
            <Table.Th ta="right">{t('report.total')}</Table.Th>
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {lines.map((line) => (
            <Table.Tr key={line.key} data-testid="report-row" data-category={line.label}>
              <Table.Td>
                <Text size="xs" fw={500}>
                  {line.label}
                </Text>
              </Table.Td>
              {months.map((m) => (
                <Table.Td key={m} ta="right" style={{ whiteSpace: 'nowrap' }} data-month={m}>
                  {cell(line.byMonth[m])}
                </Table.Td>
              ))}
              <Table.Td ta="right" fw={600} style={{ whiteSpace: 'nowrap' }} data-testid="report-row-total">
                {formatMoney(line.total)}
              </Table.Td>
            </Table.Tr>
          ))}
        </Table.Tbody>
        <Table.Tfoot>
          <Table.Tr>
            <Table.Th>{t('report.total')}</Table.Th>
            {months.map((m) => (
              <Table.Th key={m} ta="right" style={{ whiteSpace: 'nowrap' }}>
                {cell(totals[m])}
              </Table.Th>
            ))}
            <Table.Th ta="right" style={{ whiteSpace: 'nowrap' }}>
              {formatMoney(grand)}
            </Table.Th>
          </Table.Tr>
        </Table.Tfoot>
      </Table>
    </ScrollArea>
  );
}
