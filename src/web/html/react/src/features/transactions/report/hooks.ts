import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { transactionKeys } from '../hooks';

// Under the transactions' keys, so a category set on a transaction shows here as well.
export function useExpenseReport(dateFrom: string | null, dateTo: string | null) {
  return useQuery({
    queryKey: [...transactionKeys.all, 'report', dateFrom, dateTo] as const,
    queryFn: async () =>
      (
        await data(
          api.GET('/api/transactions/reports/expenses', {
            params: {
              query: {
                ...(dateFrom ? { date_from: dateFrom } : {}),
                // A bare day is its start to the program; the last day counts whole.
                ...(dateTo ? { date_to: `${dateTo}T23:59:59` } : {}),
              },
            },
          }),
        )
      ).rows,
    placeholderData: keepPreviousData,
  });
}
