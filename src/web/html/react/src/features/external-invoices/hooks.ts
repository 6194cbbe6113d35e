import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { invoiceKeys } from '@/features/invoices/hooks';

export const externalInvoiceKeys = {
  all: ['external-invoices'] as const,
  detail: (id: number) => ['external-invoices', 'detail', id] as const,
};

// External invoices are listed with all the others; a change refreshes that list as well.
function invalidate(qc: ReturnType<typeof useQueryClient>) {
  return Promise.all([
    qc.invalidateQueries({ queryKey: externalInvoiceKeys.all }),
    qc.invalidateQueries({ queryKey: invoiceKeys.all }),
  ]);
}

// One external invoice with all its fields, for editing (the list does not carry its description).
export function useExternalInvoice(id: number | null) {
  return useQuery({
    queryKey: externalInvoiceKeys.detail(id ?? 0),
    enabled: id !== null,
    queryFn: () =>
      data(api.GET('/api/external-invoices/{invoice_id}', { params: { path: { invoice_id: id! } } })),
  });
}

export type ExternalInvoice = NonNullable<ReturnType<typeof useExternalInvoice>['data']>;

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
    onSuccess: () => invalidate(qc),
    meta: { silent: true },
  });
}

export function useDeleteExternalInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(api.DELETE('/api/external-invoices/{invoice_id}', { params: { path: { invoice_id: id } } })),
    onSuccess: () => invalidate(qc),
  });
}
