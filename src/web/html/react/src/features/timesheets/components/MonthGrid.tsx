import { Table, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatNumber } from '@/common/helpers/format';
import type { TimesheetEntry } from '../hooks';
import { type ColumnKey, columnOf, type MonthRef, monthDays, totals } from '../monthGrid';
import { HoursCell } from './HoursCell';

export interface GridColumn {
  key: ColumnKey;
  name: string;
}

interface Props {
  month: MonthRef;
  columns: GridColumn[];
  entries: TimesheetEntry[]; // the client's entries of the month
  onSave: (date: string, column: ColumnKey, hours: number | null) => Promise<unknown>;
}

const hours = (value: number) => formatNumber(value, 0);

// Days down, the client's projects across; a day holds one entry, so its other boxes stay shut.
export function MonthGrid({ month, columns, entries, onSave }: Props) {
  const { t, i18n } = useTranslation('timesheets');
  const byDate = new Map(entries.map((e) => [e.work_date, e]));
  const sums = totals(entries);
  const weekday = new Intl.DateTimeFormat(i18n.language === 'en' ? 'en-GB' : 'ro-RO', { weekday: 'short' });

  return (
    <Table withTableBorder withColumnBorders striped={false} stickyHeader data-testid="timesheet-grid">
      <Table.Thead>
        <Table.Tr>
          <Table.Th w={110}>{t('day')}</Table.Th>
          {columns.map((c) => (
            <Table.Th key={c.key} ta="right">
              {c.name}
            </Table.Th>
          ))}
        </Table.Tr>
      </Table.Thead>
      <Table.Tbody>
        {monthDays(month).map(({ date, day, weekend }) => {
          const entry = byDate.get(date) ?? null;
          return (
            <Table.Tr key={date} bg={weekend ? 'var(--mantine-color-gray-0)' : undefined} data-testid={`day-${day}`}>
              <Table.Td>
                <Text size="sm" c={weekend ? 'dimmed' : undefined}>
                  {String(day).padStart(2, '0')} · {weekday.format(new Date(month.year, month.month - 1, day))}
                </Text>
              </Table.Td>
              {columns.map((c) => {
                const mine = entry !== null && columnOf(entry) === c.key;
                return (
                  <Table.Td key={c.key}>
                    <HoursCell
                      value={mine ? (entry.hours ?? null) : null}
                      disabled={entry !== null && !mine}
                      label={`${c.name} ${date}`}
                      testId={`hours-${day}-${c.key}`}
                      onCommit={(h) => onSave(date, c.key, h)}
                    />
                  </Table.Td>
                );
              })}
            </Table.Tr>
          );
        })}
      </Table.Tbody>
      <Table.Tfoot>
        <Table.Tr>
          <Table.Th>{t('total')}</Table.Th>
          {columns.map((c) => (
            <Table.Th key={c.key} ta="right" data-testid={`total-${c.key}`}>
              {t('hoursShort', { hours: hours(sums.perColumn.get(c.key) ?? 0) })}
            </Table.Th>
          ))}
        </Table.Tr>
      </Table.Tfoot>
    </Table>
  );
}
