import { ActionIcon, Button, Group, Select, Tooltip } from '@mantine/core';
import { IconChevronLeft, IconChevronRight } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatMonth } from '@/common/helpers/format';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { useClients } from '@/features/clients/hooks';
import { ClientMonth } from '../components/ClientMonth';
import { useTimesheetMonth } from '../hooks';
import { currentMonth, type MonthRef, monthKey, shiftMonth } from '../monthGrid';

// Hours per day for one client and month, saved as they are typed, and the month as a PDF.
export default function TimesheetsPage() {
  const { t, i18n } = useTranslation('timesheets');
  const clients = useClients();
  const [filters, setFilters] = usePersistentState<{ clientId: number | null; month: MonthRef }>('timesheets.filters', {
    clientId: null,
    month: currentMonth(),
  });
  const { month } = filters;
  const list = clients.data ?? [];
  const client = list.find((c) => c.id === filters.clientId) ?? list[0] ?? null;
  const monthQuery = useTimesheetMonth(month.year, month.month);
  const monthLabel = formatMonth(monthKey(month), i18n.language);
  const go = (by: number) => setFilters({ ...filters, month: by === 0 ? currentMonth() : shiftMonth(month, by) });

  return (
    <>
      <PageHeader title={t('title')}>
        <Select
          placeholder={t('chooseClient')}
          aria-label={t('client')}
          data={list.map((c) => ({ value: String(c.id), label: c.name }))}
          value={client === null ? null : String(client.id)}
          onChange={(v) => setFilters({ ...filters, clientId: v === null ? null : Number(v) })}
          searchable
          allowDeselect={false}
          w={240}
          data-testid="timesheet-client"
        />
        <Group gap={4} wrap="nowrap">
          <Tooltip label={t('previousMonth')}>
            <ActionIcon variant="default" size="lg" aria-label={t('previousMonth')} onClick={() => go(-1)} data-testid="month-prev">
              <IconChevronLeft size={18} />
            </ActionIcon>
          </Tooltip>
          <Tooltip label={t('thisMonth')}>
            <Button variant="default" w={170} onClick={() => go(0)} data-testid="month-label">
              {monthLabel}
            </Button>
          </Tooltip>
          <Tooltip label={t('nextMonth')}>
            <ActionIcon variant="default" size="lg" aria-label={t('nextMonth')} onClick={() => go(1)} data-testid="month-next">
              <IconChevronRight size={18} />
            </ActionIcon>
          </Tooltip>
        </Group>
      </PageHeader>
      <QueryState query={clients}>
        {() =>
          client === null ? (
            <EmptyState
              title={t('emptyTitle')}
              text={t('emptyText')}
              action={
                <Button component={Link} to="/clients">
                  {t('addClient')}
                </Button>
              }
            />
          ) : (
            <QueryState query={monthQuery}>
              {(data) => <ClientMonth key={`${client.id}-${monthKey(month)}`} client={client} month={month} monthLabel={monthLabel} data={data} />}
            </QueryState>
          )
        }
      </QueryState>
    </>
  );
}
