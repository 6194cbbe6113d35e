import { useMutation, useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { saveArchive } from '@/common/helpers/files';
import type { MonthRef } from '@/common/helpers/months';
import { invoiceKeys } from '@/features/invoices/hooks';
import { archiveFilename, archiveRequest, type ArchiveInvoice, type ArchiveTransaction, monthRange } from './request';

export const archiveKeys = {
  transactions: (m: MonthRef) => ['archive', 'transactions', m.year, m.month] as const,
};

// The month's invoices of every kind, newest first.
export function useMonthInvoices(month: MonthRef) {
  const { from, to } = monthRange(month);
  return useQuery({
    queryKey: [...invoiceKeys.all, 'archive', month.year, month.month],
    queryFn: async () =>
      (await data(api.GET('/api/invoices/unified', { params: { query: { date_from: from, date_to: to, limit: 500 } } })))
        .invoices,
  });
}

// The month's transactions that have files attached.
export function useMonthTransactionsWithFiles(month: MonthRef) {
  const { from, to } = monthRange(month);
  return useQuery({
    queryKey: archiveKeys.transactions(month),
    queryFn: async () => {
      const rows = [];
      for (let offset = 0; ; offset += 1000) {
        const page = await data(api.GET('/api/transactions', { params: { query: { date_from: from, date_to: to, limit: 1000, offset } } }));
        rows.push(...page.filter((t) => t.document_ids.length > 0));
        if (page.length < 1000) return rows;
      }
    },
  });
}

export type MonthInvoice = NonNullable<ReturnType<typeof useMonthInvoices>['data']>[number];
export type MonthTransaction = NonNullable<ReturnType<typeof useMonthTransactionsWithFiles>['data']>[number];

// Collects the chosen invoices' files, asks for the archive and saves it; `saved` is false when
// the desktop window's save was cancelled or failed.
export function useExportArchive() {
  return useMutation({
    mutationFn: async ({ month, invoiceNumbers, transactions }: { month: MonthRef; invoiceNumbers: string[]; transactions: ArchiveTransaction[] }) => {
      const invoices: ArchiveInvoice[] = await Promise.all(
        invoiceNumbers.map(async (number) => {
          const docs = await data(api.GET('/api/invoices/{invoice_number}/documents', { params: { path: { invoice_number: number } } }));
          return { number, documents: [...docs.primary_documents, ...docs.attachments].map((d) => ({ id: d.id, file_type: d.file_type })) };
        }),
      );
      const saved = await saveArchive('/api/export/archive', archiveRequest(month, invoices, transactions), archiveFilename(month));
      return { saved, invoices: invoices.length, transactions: transactions.length };
    },
  });
}
