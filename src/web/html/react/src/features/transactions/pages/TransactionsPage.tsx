import { Button, Center, Loader } from '@mantine/core';
import { IconFileImport } from '@tabler/icons-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useSearchParams } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { AccountSelect, useChosenAccount } from '@/features/bank-accounts/AccountChoice';
import { useTransactionCategories } from '@/features/transaction-categories/hooks';
import { categoryLabel, categoryOptions } from '../categoryOptions';
import { TransactionDrawer } from '../detail/TransactionDrawer';
import { normalizeFilters, NO_FILTERS } from '../filters';
import { useNewestMonth } from '../hooks';
import { currentMonth } from '../month';
import { MonthNavigator } from '../MonthNavigator';
import { MonthView } from '../MonthView';

export default function TransactionsPage() {
  const { t } = useTranslation('transactions');
  // The same account as the statements screen beside it.
  const { accounts, list, account, setIban } = useChosenAccount();
  const [storedFilters, setFilters] = usePersistentState('transactions.filters', NO_FILTERS);
  const filters = normalizeFilters(storedFilters);
  const [params, setParams] = useSearchParams();
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const categories = useTransactionCategories();

  const newest = useNewestMonth(params.get('month') ? undefined : account?.iban);
  const month = params.get('month') ?? (newest.data || currentMonth());
  const setMonth = (m: string) => setParams({ month: m }, { replace: true });

  const options = useMemo(() => categoryOptions(categories.data ?? []), [categories.data]);
  const labelOf = (tx: { category_id?: number | null; category_name?: string | null }) =>
    categoryLabel(categories.data ?? [], tx.category_id) ?? tx.category_name ?? null;

  const waitingForMonth = !params.get('month') && !!account && newest.isPending;

  return (
    <>
      <PageHeader title={t('title')}>
        {account && (
          <>
            <AccountSelect list={list} account={account} onChange={setIban} label={t('account')} width={360} testId="transactions-account" />
            <MonthNavigator month={month} onChange={setMonth} />
          </>
        )}
        <Button component={Link} to="/bank" variant="default" leftSection={<IconFileImport size={16} />} data-testid="go-statements">
          {t('statements')}
        </Button>
      </PageHeader>
      <QueryState query={accounts}>
        {() =>
          !account ? (
            <EmptyState
              title={t('noAccountTitle')}
              text={t('noAccountText')}
              action={
                <Button component={Link} to="/settings/bank-accounts">
                  {t('noAccountAction')}
                </Button>
              }
            />
          ) : waitingForMonth ? (
            <Center py="xl">
              <Loader />
            </Center>
          ) : (
            <MonthView
              iban={account.iban}
              currency={account.currency || 'RON'}
              month={month}
              filters={filters}
              onFilters={setFilters}
              categories={options}
              categoryLabel={labelOf}
              selectedId={selectedId}
              onOpen={(tx) => setSelectedId(tx.id)}
            />
          )
        }
      </QueryState>
      {selectedId !== null && (
        <TransactionDrawer id={selectedId} categories={categories.data ?? []} onClose={() => setSelectedId(null)} />
      )}
    </>
  );
}
