import { Button, Group, SegmentedControl, Switch, Text, Title } from '@mantine/core';
import { IconListDetails } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatMonth } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { AccountSelect, useChosenAccount } from '@/features/bank-accounts/AccountChoice';
import { monthsToReach } from '../files';
import { useRemoveImport, useStatementImports } from '../hooks';
import { ImportsTable, type MonthRow } from '../ImportsTable';
import { UploadPanel } from '../UploadPanel';

const RANGES = [12, 24, 36, 60];

export default function BankPage() {
  const { t, i18n } = useTranslation('statements');
  const { accounts, list, account, setIban } = useChosenAccount();
  const [filters, setFilters] = usePersistentState('statements.filters', { months: 24, showMissing: false });
  const overview = useStatementImports(filters.months);
  const remove = useRemoveImport();


  // A statement older than the months shown widens the view so that it can be seen.
  const showMonth = (month: string) => {
    const needed = monthsToReach(month, new Date());
    if (needed > filters.months) {
      const months = RANGES.find((r) => r >= needed) ?? RANGES[RANGES.length - 1]!;
      setFilters({ ...filters, months });
    }
  };

  const onRemove = async (row: MonthRow) => {
    const month = formatMonth(row.month, i18n.language);
    const text = t('confirmRemove', { month, count: row.status.transaction_count ?? 0 });
    if (row.status.import_id == null || !(await confirmDelete(month, text))) return;
    remove.mutate(row.status.import_id, {
      onSuccess: (r) => notifySuccess(t('removed', { month, count: r?.transactions_deleted ?? 0 })),
    });
  };

  return (
    <>
      <PageHeader title={t('title')}>
        <Button component={Link} to="/bank/transactions" variant="light" leftSection={<IconListDetails size={16} />} data-testid="go-transactions">
          {t('transactions:openList')}
        </Button>
        {account && (
          <AccountSelect list={list} account={account} onChange={setIban} label={t('account')} width={420} testId="bank-account-select" />
        )}
      </PageHeader>
      <QueryState query={accounts}>
        {() =>
          !account ? (
            <EmptyState
              title={t('noAccountTitle')}
              text={t('noAccountText')}
              action={
                <Button component={Link} to="/settings/bank-accounts" data-testid="go-bank-accounts">
                  {t('noAccountAction')}
                </Button>
              }
            />
          ) : (
            <QueryState query={overview}>
              {(months) => {
                const rows = months.flatMap(({ month, statuses }) => {
                  const status = statuses.find((s) => s.bank_account_iban === account.iban);
                  return status ? [{ month, status }] : [];
                });
                const withFiles = rows.filter((r) => r.status.slots.some((s) => s.is_filled));
                const shown = filters.showMissing ? rows : withFiles;
                return (
                  <>
                    <UploadPanel
                      iban={account.iban}
                      accountName={account.account_name}
                      slots={rows[0]?.status.slots ?? []}
                      onUploaded={showMonth}
                    />
                    <Group justify="space-between" mb="sm" wrap="wrap">
                      <Title order={4}>{t('importsTitle')}</Title>
                      <Group gap="md">
                        <Switch
                          label={t('showMissing')}
                          checked={filters.showMissing}
                          onChange={(e) => setFilters({ ...filters, showMissing: e.currentTarget.checked })}
                          data-testid="show-missing"
                        />
                        <SegmentedControl
                          size="xs"
                          data={RANGES.map((r) => ({ value: String(r), label: t('range', { count: r }) }))}
                          value={String(filters.months)}
                          onChange={(v) => setFilters({ ...filters, months: Number(v) })}
                          data-testid="months-range"
                        />
                      </Group>
                    </Group>
                    {withFiles.length === 0 && !filters.showMissing ? (
                      <EmptyState
                        title={t('noImportsTitle')}
                        text={t('noImportsText', { count: filters.months })}
                      />
                    ) : (
                      <>
                        <ImportsTable rows={shown} onRemove={(r) => void onRemove(r)} />
                        <Text size="xs" c="dimmed" mt="xs">{t('filesNote')}</Text>
                      </>
                    )}
                  </>
                );
              }}
            </QueryState>
          )
        }
      </QueryState>
    </>
  );
}
