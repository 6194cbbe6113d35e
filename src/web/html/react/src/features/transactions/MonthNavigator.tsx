import { ActionIcon, Group } from '@mantine/core';
import { MonthPickerInput } from '@mantine/dates';
import { IconChevronLeft, IconChevronRight } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { shiftMonth } from './month';

// One month at a time: picked, or stepped through with the arrows.
export function MonthNavigator({ month, onChange }: { month: string; onChange: (month: string) => void }) {
  const { t } = useTranslation('transactions');
  const [y, m] = month.split('-').map(Number) as [number, number];
  return (
    <Group gap={4} wrap="nowrap">
      <ActionIcon variant="default" size="lg" aria-label={t('previousMonth')} onClick={() => onChange(shiftMonth(month, -1))} data-testid="month-previous">
        <IconChevronLeft size={18} />
      </ActionIcon>
      <MonthPickerInput
        aria-label={t('month')}
        value={new Date(y, m - 1, 1)}
        onChange={(d) => d && onChange(`${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}`)}
        valueFormat="MMMM YYYY"
        w={170}
        data-testid="month-picker"
      />
      <ActionIcon variant="default" size="lg" aria-label={t('nextMonth')} onClick={() => onChange(shiftMonth(month, 1))} data-testid="month-next">
        <IconChevronRight size={18} />
      </ActionIcon>
    </Group>
  );
}
