import { ActionIcon, Button, Group, Tooltip } from '@mantine/core';
import { IconChevronLeft, IconChevronRight } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { formatMonth } from '@/common/helpers/format';
import { currentMonth, type MonthRef, monthKey, shiftMonth } from '@/common/helpers/months';

// Previous and next month around the month's name; the name itself goes back to this month.
export function MonthSwitcher({ value, onChange }: { value: MonthRef; onChange: (month: MonthRef) => void }) {
  const { t, i18n } = useTranslation();
  return (
    <Group gap={4} wrap="nowrap">
      <Tooltip label={t('month.previous')}>
        <ActionIcon variant="default" size="lg" aria-label={t('month.previous')} onClick={() => onChange(shiftMonth(value, -1))} data-testid="month-prev">
          <IconChevronLeft size={18} />
        </ActionIcon>
      </Tooltip>
      <Tooltip label={t('month.current')}>
        <Button variant="default" w={170} onClick={() => onChange(currentMonth())} data-testid="month-label">
          {formatMonth(monthKey(value), i18n.language)}
        </Button>
      </Tooltip>
      <Tooltip label={t('month.next')}>
        <ActionIcon variant="default" size="lg" aria-label={t('month.next')} onClick={() => onChange(shiftMonth(value, 1))} data-testid="month-next">
          <IconChevronRight size={18} />
        </ActionIcon>
      </Tooltip>
    </Group>
  );
}
