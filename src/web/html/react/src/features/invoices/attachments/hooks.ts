import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, uploadForm } from '@/api/client';
import { documentKeys } from '@/features/documents/hooks';
import { invoiceKeys } from '../hooks';

// Any kind of invoice is named by its number here; it travels as one path segment.
export const attachmentKeys = {
  list: (number: string) => [...invoiceKeys.all, 'attachments', number] as const,
};

export function invoiceDocumentsUrl(number: string): string {
  return `/api/invoices/${encodeURIComponent(number)}/documents`;
}

export function invoiceDocumentUrl(number: string, documentId: number, inline = false): string {
  return `${invoiceDocumentsUrl(number)}/${documentId}/download${inline ? '?inline=true' : ''}`;
}

// The invoice's own files (generated, or from e-Factura) and what the user attached to it.
export function useInvoiceDocuments(number: string) {
  return useQuery({
    queryKey: attachmentKeys.list(number),
    queryFn: () =>
      data(api.GET('/api/invoices/{invoice_number}/documents', { params: { path: { invoice_number: number } } })),
  });
}

export type InvoiceDocuments = NonNullable<ReturnType<typeof useInvoiceDocuments>['data']>;
export type InvoiceDocument = InvoiceDocuments['attachments'][number];

function useRefresh(number: string) {
  const qc = useQueryClient();
  return () =>
    Promise.all([
      qc.invalidateQueries({ queryKey: attachmentKeys.list(number) }),
      // An upload is a new document of the store as well.
      qc.invalidateQueries({ queryKey: documentKeys.all }),
    ]);
}

export function useAttachFile(number: string) {
  const refresh = useRefresh(number);
  return useMutation({
    mutationFn: ({ file, onProgress }: { file: File; onProgress: (fraction: number) => void }) => {
      const form = new FormData();
      form.append('file', file);
      return uploadForm<InvoiceDocument>(invoiceDocumentsUrl(number), form, onProgress);
    },
    onSuccess: refresh,
  });
}

// Takes the document off the invoice; the file stays in the document store.
export function useDetachDocument(number: string) {
  const refresh = useRefresh(number);
  return useMutation({
    mutationFn: (documentId: number) =>
      data(
        api.DELETE('/api/invoices/{invoice_number}/documents/{document_id}', {
          params: { path: { invoice_number: number, document_id: documentId }, query: { delete_file: false } },
        }),
      ),
    onSuccess: refresh,
  });
}
