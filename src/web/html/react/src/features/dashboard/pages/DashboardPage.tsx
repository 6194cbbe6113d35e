import { Alert, Anchor, SimpleGrid, Stack } from '@mantine/core';
import { IconAlertTriangle } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { MonthSwitcher } from '@/common/components/MonthSwitcher';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDateTime } from '@/common/helpers/format';
import { currentMonth, type MonthRef } from '@/common/helpers/months';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { FigureCards } from '../components/FigureCards';
import { OverdueInvoices } from '../components/OverdueInvoices';
import { TopEntities } from '../components/TopEntities';
import { useDashboardStats } from '../hooks';
import { syncWarningText } from '../syncWarning';

// The start screen: one month at a glance.
export default function DashboardPage() {
  const { t } = useTranslation('dashboard');
  const [month, setMonth] = usePersistentState<MonthRef>('dashboard.month', currentMonth());
  const stats = useDashboardStats(month);
  return (
    <>
      <PageHeader title={t('title')}>
        <MonthSwitcher value={month} onChange={setMonth} />
      </PageHeader>
      <QueryState query={stats}>
        {(s) => (
          <Stack gap="lg">
            {s.efactura_sync_warning && (
              <Alert color="yellow" icon={<IconAlertTriangle size={18} />} data-testid="sync-warning">
                {syncWarningText(s.efactura_sync_warning, t)}{' '}
                {s.last_efactura_sync && t('sync.last', { when: formatDateTime(s.last_efactura_sync) })}{' '}
                <Anchor component={Link} to="/efactura">
                  {t('sync.open')}
                </Anchor>
              </Alert>
            )}
            <FigureCards stats={s} />
            <SimpleGrid cols={{ base: 1, md: 2 }}>
              <TopEntities title={t('top.clients')} entries={s.top_clients} empty={t('top.noClients')} testId="top-clients" />
              <TopEntities title={t('top.suppliers')} entries={s.top_suppliers} empty={t('top.noSuppliers')} testId="top-suppliers" />
            </SimpleGrid>
            <OverdueInvoices invoices={s.efactura_overdue_invoices} />
          </Stack>
        )}
      </QueryState>
    </>
  );
}
