import { Button, Group, Loader, Text } from '@mantine/core';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { formatMonth, formatNumber } from '@/common/helpers/format';
import type { CategoryOption } from './categoryOptions';
import { FiltersBar } from './FiltersBar';
import { matches, NO_FILTERS, tagsOf, type TransactionFilters } from './filters';
import { type Transaction, useMonthTransactions } from './hooks';
import { sortNewestFirst, summarise } from './month';
import { MonthSummaryBar } from './MonthSummaryBar';
import { TransactionList } from './TransactionList';

interface Props {
  iban: string;
  currency: string;
  month: string;
  filters: TransactionFilters;
  onFilters: (f: TransactionFilters) => void;
  categories: CategoryOption[];
  categoryLabel: (tx: Transaction) => string | null;
  selectedId: number | null;
  onOpen: (tx: Transaction) => void;
}

// One account's month: its figures, the filters and the rows.
export function MonthView({ iban, currency, month, filters, onFilters, categories, categoryLabel, selectedId, onOpen }: Props) {
  const { t, i18n } = useTranslation('transactions');
  const query = useMonthTransactions(iban, month);
  const all = useMemo(() => sortNewestFirst(query.data?.pages.flat() ?? []), [query.data]);
  const shown = useMemo(() => all.filter((tx) => matches(tx, filters)), [all, filters]);
  const tags = useMemo(() => tagsOf(all), [all]);
  const loadingMore = query.hasNextPage || query.isFetchingNextPage;

  return (
    <QueryState query={query}>
      {() =>
        all.length === 0 ? (
          <EmptyState
            title={t('emptyTitle', { month: formatMonth(month, i18n.language) })}
            text={t('emptyText')}
            action={
              <Button component={Link} to="/bank" data-testid="go-import">
                {t('emptyAction')}
              </Button>
            }
          />
        ) : (
          <>
            {loadingMore ? (
              <Group gap="xs" mb="sm" data-testid="loading-more">
                <Loader size="xs" />
                <Text size="sm" c="dimmed">
                  {t('loadingMore', { n: formatNumber(all.length, 0) })}
                </Text>
              </Group>
            ) : (
              <MonthSummaryBar summary={summarise(all, currency)} count={all.length} />
            )}
            <FiltersBar filters={filters} onChange={onFilters} categories={categories} tags={tags} />
            {shown.length === 0 ? (
              <EmptyState
                title={t('noMatchesTitle')}
                text={t('noMatchesText')}
                action={
                  <Button variant="light" onClick={() => onFilters(NO_FILTERS)}>
                    {t('filters.clear')}
                  </Button>
                }
              />
            ) : (
              <TransactionList rows={shown} categoryLabel={categoryLabel} selectedId={selectedId} onOpen={onOpen} />
            )}
          </>
        )
      }
    </QueryState>
  );
}
