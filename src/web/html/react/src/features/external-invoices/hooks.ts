import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const externalInvoiceKeys = {
  all: ['external-invoices'] as const,
  list: (name: string) => ['external-invoices', 'list', name] as const,
};

export function useExternalInvoices(name: string) {
  return useQuery({
    queryKey: externalInvoiceKeys.list(name),
    queryFn: () =>
      data(api.GET('/api/external-invoices', { params: { query: name ? { counterpart_name: name } : {} } })),
  });
}

export type ExternalInvoice = NonNullable<ReturnType<typeof useExternalInvoices>['data']>[number];

export interface ExternalInvoiceInput {
  counterpart_name: string;
  invoice_number: string;
  invoice_date: string;
  currency: string;
  amount: number;
  description: string;
}

export function useSaveExternalInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number | null; body: ExternalInvoiceInput }) =>
      id === null
        ? data(api.POST('/api/external-invoices', { body }))
        : data(api.PUT('/api/external-invoices/{invoice_id}', { params: { path: { invoice_id: id } }, body })),
    onSuccess: () => qc.invalidateQueries({ queryKey: externalInvoiceKeys.all }),
    meta: { silent: true },
  });
}

export function useDeleteExternalInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(api.DELETE('/api/external-invoices/{invoice_id}', { params: { path: { invoice_id: id } } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: externalInvoiceKeys.all }),
  });
}
