import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, fetchBlob } from '@/api/client';

export const efacturaKeys = {
  messages: ['efactura', 'messages'] as const,
  lastSync: ['efactura', 'last-sync'] as const,
  identities: ['efactura', 'identities'] as const,
  allDocuments: ['efactura', 'documents'] as const,
  documents: (messageId: string) => ['efactura', 'documents', messageId] as const,
  fileText: (documentId: number) => ['efactura', 'file-text', documentId] as const,
};

export function useEFacturaMessages() {
  return useQuery({ queryKey: efacturaKeys.messages, queryFn: () => data(api.GET('/api/efactura/messages')) });
}

export type EFacturaMessage = NonNullable<ReturnType<typeof useEFacturaMessages>['data']>['messages'][number];

export function useLastSync() {
  return useQuery({ queryKey: efacturaKeys.lastSync, queryFn: () => data(api.GET('/api/efactura/last-sync')) });
}

// The certificates on the connected tokens; asked only when the cloud account is not used. A token
// that cannot be read is shown beside the picker, not as a notification.
export function useCertificateIdentities(enabled: boolean) {
  return useQuery({
    queryKey: efacturaKeys.identities,
    queryFn: async () => (await data(api.GET('/api/efactura/identities'))).identities,
    enabled,
    meta: { silent: true },
  });
}

export type CertificateIdentity = NonNullable<ReturnType<typeof useCertificateIdentities>['data']>[number];

// Fetches the inbox from ANAF (through the cloud account or a token certificate); the outcome is
// shown beside the button, so failures are not notified twice. A failed run writes nothing.
export function useSyncMessages() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (body: { cert_label?: string; days: number }) => data(api.POST('/api/efactura/sync', { body })),
    onSuccess: () =>
      Promise.all(
        [efacturaKeys.messages, efacturaKeys.lastSync, efacturaKeys.allDocuments].map((queryKey) =>
          qc.invalidateQueries({ queryKey }),
        ),
      ),
    meta: { silent: true },
  });
}

export type SyncResult = NonNullable<ReturnType<typeof useSyncMessages>['data']>;

export function useMessageDocuments(messageId: string | null) {
  return useQuery({
    queryKey: efacturaKeys.documents(messageId ?? ''),
    queryFn: () =>
      data(
        api.GET('/api/efactura/messages/{message_id}/documents', {
          params: { path: { message_id: messageId ?? '' } },
        }),
      ),
    enabled: messageId !== null,
  });
}

export type MessageDocument = NonNullable<ReturnType<typeof useMessageDocuments>['data']>[number];

export function documentUrl(documentId: number) {
  return `/api/documents/${documentId}/download`;
}

// A stored text file's content, for reading it on screen.
export function useFileText(documentId: number | null) {
  return useQuery({
    queryKey: efacturaKeys.fileText(documentId ?? 0),
    queryFn: async () => (await fetchBlob(documentUrl(documentId ?? 0))).text(),
    enabled: documentId !== null,
    staleTime: Infinity,
  });
}
