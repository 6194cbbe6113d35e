import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const categoryKeys = { all: ['transaction-categories'] as const };

export function useTransactionCategories() {
  return useQuery({
    queryKey: categoryKeys.all,
    queryFn: () => data(api.GET('/api/transaction-categories')),
  });
}

export type TransactionCategory = NonNullable<ReturnType<typeof useTransactionCategories>['data']>[number];

export interface CategoryInput {
  name: string;
  color: string;
  description: string;
  parent_id: number | null;
}

// The program reads parent_id -1 on a change as "no parent"; null there would mean "unchanged".
const NO_PARENT = -1;

export function useSaveCategory() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number | null; body: CategoryInput }) =>
      id === null
        ? data(api.POST('/api/transaction-categories', { body }))
        : data(
            api.PATCH('/api/transaction-categories/{category_id}', {
              params: { path: { category_id: id } },
              body: { ...body, parent_id: body.parent_id ?? NO_PARENT },
            }),
          ),
    // A refusal may come from a list that is out of date (a parent deleted meanwhile): refresh it too.
    onSettled: () => qc.invalidateQueries({ queryKey: categoryKeys.all }),
    meta: { silent: true },
  });
}

export function useDeleteCategory() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(api.DELETE('/api/transaction-categories/{category_id}', { params: { path: { category_id: id } } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: categoryKeys.all }),
  });
}
