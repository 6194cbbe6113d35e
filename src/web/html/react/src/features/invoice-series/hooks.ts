import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const seriesKeys = {
  all: ['invoice-series'] as const,
  list: (activeOnly: boolean) => ['invoice-series', 'list', activeOnly] as const,
  next: (id: number) => ['invoice-series', 'next', id] as const,
};

export function useInvoiceSeries(activeOnly = true) {
  return useQuery({
    queryKey: seriesKeys.list(activeOnly),
    queryFn: async () =>
      (await data(api.GET('/api/invoice-series', { params: { query: { active_only: activeOnly } } }))).invoice_series,
  });
}

export type InvoiceSeries = NonNullable<ReturnType<typeof useInvoiceSeries>['data']>[number];

export function useNextInvoiceNumber(seriesId: number | null) {
  return useQuery({
    queryKey: seriesKeys.next(seriesId ?? 0),
    enabled: seriesId !== null,
    queryFn: () =>
      data(api.GET('/api/invoice-series/{series_id}/next-invoice-number', { params: { path: { series_id: seriesId! } } })),
  });
}

export interface SeriesInput {
  name: string;
  prefix: string;
  separator: string;
  counter: number | null;
  counter_min_length: number;
  description: string;
  is_default: boolean;
}

export function useSaveSeries() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number | null; body: SeriesInput }) =>
      id === null
        ? data(api.POST('/api/invoice-series', { body }))
        : data(api.PUT('/api/invoice-series/{series_id}', { params: { path: { series_id: id } }, body })),
    onSuccess: () => qc.invalidateQueries({ queryKey: seriesKeys.all }),
    meta: { silent: true },
  });
}

export function useDeleteSeries() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => data(api.DELETE('/api/invoice-series/{series_id}', { params: { path: { series_id: id } } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: seriesKeys.all }),
  });
}
