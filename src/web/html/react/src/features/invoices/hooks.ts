import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, fetchBlob } from '@/api/client';
import { saveBlob } from '@/common/helpers/files';
import { ApiError } from '@/api/errors';
import { notifyError } from '@/common/helpers/notify';
import { seriesKeys } from '@/features/invoice-series/hooks';
import i18n from '@/i18n';
import type { createBody, updateBody } from './invoiceForm';

export type FileFormat = 'pdf' | 'xml';

export const invoiceKeys = {
  all: ['invoices'] as const,
  byClient: (clientId: number) => ['invoices', 'client', clientId] as const,
  detail: (id: number) => ['invoices', 'detail', id] as const,
  files: ['invoices', 'file'] as const,
  file: (number: string, format: FileFormat) => ['invoices', 'file', number, format] as const,
};

// Kept apart from `invoiceKeys.all`: refreshing the invoices must not ask ANAF again.
export const efacturaUploadKeys = {
  identities: ['invoice-efactura', 'identities'] as const,
  status: (id: number) => ['invoice-efactura', 'status', id] as const,
};

// Invoice numbers are free text ("FC/2026 01"): each goes into the path as one segment.
export function invoiceFileUrl(number: string, format: FileFormat): string {
  return `/api/invoices/${encodeURIComponent(number)}/file/${format}`;
}

// A client's invoices, newest first.
export function useClientInvoices(clientId: number | null) {
  return useQuery({
    queryKey: invoiceKeys.byClient(clientId ?? 0),
    enabled: clientId !== null,
    queryFn: () => data(api.GET('/api/invoices-db', { params: { query: { client_id: clientId! } } })),
  });
}

export function invoiceQuery(id: number) {
  return {
    queryKey: invoiceKeys.detail(id),
    queryFn: () => data(api.GET('/api/invoices-db/{invoice_id}', { params: { path: { invoice_id: id } } })),
  };
}

// One invoice as the program stores it, its amounts in the client currency.
export function useInvoice(id: number) {
  return useQuery(invoiceQuery(id));
}

// Reads an invoice once, for a button that takes something from it.
export function useFetchInvoice() {
  const qc = useQueryClient();
  return (id: number) => qc.fetchQuery(invoiceQuery(id));
}

export function useCreateInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (body: ReturnType<typeof createBody>) => data(api.POST('/api/invoices', { body })),
    onSuccess: async () => {
      // The series moved on to its next number.
      await Promise.all([
        qc.invalidateQueries({ queryKey: invoiceKeys.all }),
        qc.invalidateQueries({ queryKey: seriesKeys.all }),
      ]);
    },
    meta: { silent: true },
  });
}

export function useUpdateInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number; body: ReturnType<typeof updateBody> }) =>
      data(api.PATCH('/api/invoices-db/{invoice_id}', { params: { path: { invoice_id: id } }, body })),
    // Editing also throws the generated files away.
    onSuccess: () => qc.invalidateQueries({ queryKey: invoiceKeys.all }),
    meta: { silent: true },
  });
}

export function useDeleteInvoice() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => data(api.DELETE('/api/invoices-db/{invoice_id}', { params: { path: { invoice_id: id } } })),
    onSuccess: (_result, id) => {
      qc.removeQueries({ queryKey: invoiceKeys.detail(id) });
      return qc.invalidateQueries({ queryKey: invoiceKeys.all });
    },
  });
}

export function useGenerateInvoiceFile() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, format }: { id: number; number: string; format: FileFormat }) =>
      data(
        api.POST('/api/invoices/{invoice_id}/generate/{format}', {
          params: { path: { invoice_id: id, format } },
        }),
      ),
    onSuccess: (_result, { number, format }) => qc.invalidateQueries({ queryKey: invoiceKeys.file(number, format) }),
  });
}

// A generated file of the invoice, or null when it has not been generated (or was thrown
// away by an edit).
export function useInvoiceFile(number: string | undefined, format: FileFormat) {
  return useQuery({
    queryKey: invoiceKeys.file(number ?? '', format),
    enabled: !!number,
    queryFn: async () => {
      try {
        return await fetchBlob(invoiceFileUrl(number!, format));
      } catch (e) {
        if (e instanceof ApiError && e.status === 404) return null;
        throw e;
      }
    },
  });
}

// Saves a generated file where the browser keeps downloads.
export function useDownloadInvoiceFile() {
  return useMutation({
    mutationFn: async ({ number, format }: { number: string; format: FileFormat }) => {
      await saveBlob(await fetchBlob(invoiceFileUrl(number, format)), `${number.replace(/[\\/:*?"<>|]/g, '_')}.${format}`);
    },
  });
}

// The certificates on the token, for sending without the cloud account.
export function useCertificateIdentities(enabled: boolean) {
  return useQuery({
    queryKey: efacturaUploadKeys.identities,
    enabled,
    queryFn: () => data(api.GET('/api/efactura/identities')),
  });
}

// The last upload's state as stored. Only asked for an upload ANAF is done with: for one still
// being processed this endpoint asks ANAF, which only the user's "check now" should do.
export function useEFacturaStatus(id: number, done: boolean) {
  return useQuery({
    queryKey: efacturaUploadKeys.status(id),
    enabled: done,
    queryFn: () =>
      data(api.GET('/api/invoices-db/{invoice_id}/efactura-status', { params: { path: { invoice_id: id } } })),
  });
}

// Sends the invoice; signed in to the cloud, the certificate is not needed (and ignored).
export function useUploadToEFactura() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, certLabel }: { id: number; certLabel: string | null }) =>
      data(
        api.POST('/api/invoices-db/{invoice_id}/upload-to-efactura', {
          params: { path: { invoice_id: id } },
          body: certLabel ? { cert_label: certLabel } : {},
        }),
      ),
    // A refused upload is recorded too, so the state changes either way (and the XML was generated).
    onSettled: (_result, _error, { id }) => {
      qc.removeQueries({ queryKey: efacturaUploadKeys.status(id) });
      return qc.invalidateQueries({ queryKey: invoiceKeys.all });
    },
    onError: (error) => notifyError(error, i18n.t('invoices:efactura.sendFailed')),
    meta: { silent: true },
  });
}

// Asks ANAF about the last upload now; a rejection opens the invoice for editing again.
export function useCheckEFacturaStatus() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, certLabel }: { id: number; certLabel: string | null }) =>
      data(
        api.GET('/api/invoices-db/{invoice_id}/efactura-status', {
          params: { path: { invoice_id: id }, query: certLabel ? { cert_label: certLabel } : {} },
        }),
      ),
    onSuccess: (status, { id }) => {
      qc.setQueryData(efacturaUploadKeys.status(id), status);
      return qc.invalidateQueries({ queryKey: invoiceKeys.all });
    },
    onError: (error) => notifyError(error, i18n.t('invoices:efactura.checkFailed')),
    meta: { silent: true },
  });
}
