import { keepPreviousData, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { invoiceKeys } from '../hooks';
import { type ListFilters, listQuery, type RowIds, tagTarget } from './filters';

// Under `invoiceKeys.all`, so whatever changes an invoice refreshes the list too.
export const unifiedKeys = {
  all: [...invoiceKeys.all, 'unified'] as const,
  page: (filters: ListFilters, page: number) => [...invoiceKeys.all, 'unified', filters, page] as const,
};

// One page of every invoice the business knows of, newest first. The previous page stays on
// screen while the next one loads.
export function useUnifiedInvoices(filters: ListFilters, page: number) {
  return useQuery({
    queryKey: unifiedKeys.page(filters, page),
    queryFn: () => data(api.GET('/api/invoices/unified', { params: { query: listQuery(filters, page) } })),
    placeholderData: keepPreviousData,
  });
}

// Puts a tag on a row or takes it off, whichever side of the list the row comes from.
export function useSetTag() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: async ({ row, tag, on }: { row: RowIds; tag: string; on: boolean }) => {
      const target = tagTarget(row);
      if (!target) return;
      if (target.kind === 'external') {
        const params = { path: { invoice_id: target.id, tag_name: tag } };
        await (on
          ? api.POST('/api/external-invoices/{invoice_id}/tags/{tag_name}', { params })
          : api.DELETE('/api/external-invoices/{invoice_id}/tags/{tag_name}', { params }));
      } else {
        const params = { path: { invoice_id: target.id, tag_name: tag } };
        await (on
          ? api.POST('/api/invoices/{invoice_id}/tags/{tag_name}', { params })
          : api.DELETE('/api/invoices/{invoice_id}/tags/{tag_name}', { params }));
      }
    },
    onSuccess: () => qc.invalidateQueries({ queryKey: unifiedKeys.all }),
  });
}

export type UnifiedPage = NonNullable<ReturnType<typeof useUnifiedInvoices>['data']>;
export type UnifiedRow = UnifiedPage['invoices'][number];
