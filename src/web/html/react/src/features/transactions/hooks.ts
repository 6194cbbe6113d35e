import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { api, data, uploadForm } from '@/api/client';
import { documentKeys } from '@/features/documents/hooks';
import { monthBounds } from './month';

// The most the program answers in one page.
export const PAGE_SIZE = 1000;

export const transactionKeys = {
  all: ['transactions'] as const,
  month: (iban: string, month: string) => ['transactions', 'month', iban, month] as const,
  newest: (iban: string) => ['transactions', 'newest', iban] as const,
  detail: (id: number) => ['transactions', 'detail', id] as const,
  documents: (id: number) => ['transactions', 'detail', id, 'documents'] as const,
  links: (id: number) => ['transactions', 'detail', id, 'links'] as const,
};

// One account's month, page after page until the month is whole.
export function useMonthTransactions(iban: string, month: string) {
  const query = useInfiniteQuery({
    queryKey: transactionKeys.month(iban, month),
    initialPageParam: 0,
    queryFn: ({ pageParam }) =>
      data(
        api.GET('/api/transactions', {
          params: { query: { bank_account_iban: iban, ...monthBounds(month), limit: PAGE_SIZE, offset: pageParam } },
        }),
      ),
    getNextPageParam: (last, pages) => (last.length < PAGE_SIZE ? undefined : pages.length * PAGE_SIZE),
  });
  const { hasNextPage, isFetchingNextPage, fetchNextPage, isError } = query;
  useEffect(() => {
    if (hasNextPage && !isFetchingNextPage && !isError) void fetchNextPage();
  }, [hasNextPage, isFetchingNextPage, isError, fetchNextPage]);
  return query;
}

export type Transaction = NonNullable<ReturnType<typeof useMonthTransactions>['data']>['pages'][number][number];

// The month of the account's newest transaction, where the screen opens.
export function useNewestMonth(iban: string | undefined) {
  return useQuery({
    queryKey: transactionKeys.newest(iban ?? ''),
    enabled: !!iban,
    queryFn: async () => {
      const rows = await data(api.GET('/api/transactions', { params: { query: { bank_account_iban: iban, limit: 1 } } }));
      return rows[0]?.processing_date.slice(0, 7) ?? null;
    },
  });
}

export function useTransaction(id: number) {
  return useQuery({
    queryKey: transactionKeys.detail(id),
    queryFn: () => data(api.GET('/api/transactions/{transaction_id}', { params: { path: { transaction_id: id } } })),
  });
}

// Whatever changes one transaction shows in its month's list as well.
function useRefresh() {
  const qc = useQueryClient();
  return () => qc.invalidateQueries({ queryKey: transactionKeys.all });
}

export function useUpdateTags(id: number) {
  const refresh = useRefresh();
  return useMutation({
    mutationFn: (body: { add_tags: string[]; remove_tags: string[] }) =>
      data(api.PATCH('/api/transactions/{transaction_id}/tags', { params: { path: { transaction_id: id } }, body })),
    onSettled: refresh,
  });
}

export function useUpdateNotes(id: number) {
  const refresh = useRefresh();
  return useMutation({
    mutationFn: (notes: string) =>
      data(api.PATCH('/api/transactions/{transaction_id}/notes', { params: { path: { transaction_id: id } }, body: { notes } })),
    onSuccess: refresh,
  });
}

export function useSetCategory(id: number) {
  const refresh = useRefresh();
  return useMutation({
    mutationFn: (categoryId: number | null) =>
      data(
        api.PATCH('/api/transactions/{transaction_id}/category', {
          params: { path: { transaction_id: id } },
          body: { category_id: categoryId },
        }),
      ),
    onSuccess: refresh,
  });
}

export function useTransactionDocuments(id: number) {
  return useQuery({
    queryKey: transactionKeys.documents(id),
    queryFn: () => data(api.GET('/api/transactions/{transaction_id}/documents', { params: { path: { transaction_id: id } } })),
  });
}

export type TransactionDocument = NonNullable<ReturnType<typeof useTransactionDocuments>['data']>[number];

export function documentUrl(id: number, documentId: number): string {
  return `/api/transactions/${id}/documents/${documentId}/download?inline=true`;
}

function useRefreshDocuments() {
  const qc = useQueryClient();
  const refresh = useRefresh();
  return () => Promise.all([refresh(), qc.invalidateQueries({ queryKey: documentKeys.all })]);
}

export function useAttachDocument(id: number) {
  const refresh = useRefreshDocuments();
  return useMutation({
    mutationFn: ({ file, onProgress }: { file: File; onProgress: (fraction: number) => void }) => {
      const form = new FormData();
      form.append('file', file, file.name);
      return uploadForm<TransactionDocument>(`/api/transactions/${id}/documents`, form, onProgress);
    },
    onSuccess: refresh,
  });
}

// Takes the document off the transaction; the file stays in the document store.
export function useDetachDocument(id: number) {
  const refresh = useRefreshDocuments();
  return useMutation({
    mutationFn: (documentId: number) =>
      data(
        api.DELETE('/api/transactions/{transaction_id}/documents/{document_id}', {
          params: { path: { transaction_id: id, document_id: documentId }, query: { delete_file: false } },
        }),
      ),
    onSuccess: refresh,
  });
}

export function useInvoiceLinks(id: number) {
  return useQuery({
    queryKey: transactionKeys.links(id),
    queryFn: async () =>
      (await data(api.GET('/api/transactions/{transaction_id}/invoices', { params: { path: { transaction_id: id } } }))).links,
  });
}

export type InvoiceLink = NonNullable<ReturnType<typeof useInvoiceLinks>['data']>[number];

export interface LinkTarget {
  invoice_id: number | null;
  efactura_message_id: string | null;
  external_invoice_id: number | null;
}

export function useLinkInvoice(id: number) {
  const refresh = useRefresh();
  return useMutation({
    mutationFn: (body: LinkTarget) =>
      data(api.POST('/api/transactions/{transaction_id}/invoices', { params: { path: { transaction_id: id } }, body })),
    onSuccess: refresh,
  });
}

export function useUnlinkInvoice() {
  const refresh = useRefresh();
  return useMutation({
    mutationFn: (linkId: number) =>
      data(api.DELETE('/api/transactions/invoice-links/{link_id}', { params: { path: { link_id: linkId } } })),
    onSuccess: refresh,
  });
}

// What a link points to, in words: the issued or received invoice it names.
export function useLinkedInvoice(link: InvoiceLink) {
  return useQuery({
    queryKey: ['transactions', 'linked-invoice', link.invoice_id, link.external_invoice_id] as const,
    enabled: link.invoice_id != null || link.external_invoice_id != null,
    queryFn: async () => {
      if (link.invoice_id != null) {
        const inv = await data(api.GET('/api/invoices-db/{invoice_id}', { params: { path: { invoice_id: link.invoice_id } } }));
        return { number: inv.invoice_number, counterpart: inv.client_name, date: inv.issue_date, total: inv.total_amount, currency: inv.invoice_currency };
      }
      const ext = await data(
        api.GET('/api/external-invoices/{invoice_id}', { params: { path: { invoice_id: link.external_invoice_id! } } }),
      );
      return { number: ext.invoice_number, counterpart: ext.counterpart_name, date: ext.invoice_date, total: ext.amount, currency: ext.currency };
    },
    meta: { silent: true },
  });
}

// Invoices to choose from when linking: the unified list over a date range, a page at a time.
export function useInvoiceChoices(dateFrom: string | null, dateTo: string | null) {
  return useInfiniteQuery({
    queryKey: ['invoices', 'unified', 'choices', dateFrom, dateTo] as const,
    initialPageParam: 0,
    queryFn: ({ pageParam }) =>
      data(
        api.GET('/api/invoices/unified', {
          params: {
            query: {
              ...(dateFrom ? { date_from: dateFrom } : {}),
              ...(dateTo ? { date_to: `${dateTo}T23:59:59` } : {}),
              limit: 100,
              offset: pageParam,
            },
          },
        }),
      ),
    getNextPageParam: (last) => (last.offset + last.invoices.length < last.total_count ? last.offset + last.invoices.length : undefined),
  });
}

export type InvoiceChoice = NonNullable<ReturnType<typeof useInvoiceChoices>['data']>['pages'][number]['invoices'][number];
