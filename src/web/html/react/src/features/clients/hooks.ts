import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, fetchBlob, uploadForm } from '@/api/client';

export const clientKeys = {
  all: ['clients'] as const,
  list: (active: boolean | null) => ['clients', 'list', active] as const,
  detail: (id: number) => ['clients', 'detail', id] as const,
};

export const contractKeys = {
  ofClient: (clientId: number) => ['client-contracts', clientId] as const,
};

export const projectKeys = {
  ofClient: (clientId: number) => ['client-projects', clientId] as const,
  list: (clientId: number, includeInactive: boolean) => ['client-projects', clientId, includeInactive] as const,
};

export const documentKeys = {
  list: (owner: DocumentOwner) => ['client-documents', owner.clientId, owner.contractId ?? null] as const,
};

// Every client (active: null), or only active / inactive ones.
export function useClients(active: boolean | null = null) {
  return useQuery({
    queryKey: clientKeys.list(active),
    queryFn: async () =>
      (await data(api.GET('/api/clients', { params: { query: active === null ? {} : { active } } }))).clients,
  });
}

export type Client = NonNullable<ReturnType<typeof useClients>['data']>[number];

// What a client is saved with: every field the program answers except its own.
export type ClientInput = Omit<Client, 'id' | 'is_active'>;

export function useClient(id: number) {
  return useQuery({
    queryKey: clientKeys.detail(id),
    queryFn: () => data(api.GET('/api/clients/{client_id}', { params: { path: { client_id: id } } })),
  });
}

export function useCreateClient() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (body: ClientInput) => data(api.POST('/api/clients', { body })),
    onSuccess: () => qc.invalidateQueries({ queryKey: clientKeys.all }),
    meta: { silent: true },
  });
}

// The program replaces the whole client: fields left out would fall back to their defaults.
export function useUpdateClient(id: number) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (body: ClientInput) =>
      data(api.PUT('/api/clients/{client_id}', { params: { path: { client_id: id } }, body })),
    onSuccess: (saved) => {
      qc.setQueryData(clientKeys.detail(id), saved);
      return qc.invalidateQueries({ queryKey: clientKeys.all });
    },
    meta: { silent: true },
  });
}

export function useDeleteClient() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => data(api.DELETE('/api/clients/{client_id}', { params: { path: { client_id: id } } })),
    // Only the lists: the deleted client's own page is still open until the screen moves away.
    onSuccess: () => qc.invalidateQueries({ queryKey: ['clients', 'list'] }),
  });
}

// Contracts decide whether their client counts as active, so a change refreshes the clients too.
function useContractChanged(clientId: number) {
  const qc = useQueryClient();
  return () =>
    Promise.all([
      qc.invalidateQueries({ queryKey: contractKeys.ofClient(clientId) }),
      qc.invalidateQueries({ queryKey: clientKeys.all }),
    ]);
}

export function useContracts(clientId: number) {
  return useQuery({
    queryKey: contractKeys.ofClient(clientId),
    queryFn: async () =>
      (await data(api.GET('/api/clients/{client_id}/contracts', { params: { path: { client_id: clientId } } })))
        .contracts,
  });
}

export type Contract = NonNullable<ReturnType<typeof useContracts>['data']>[number];
export type ContractInput = Omit<Contract, 'id' | 'client_id'>;

export function useSaveContract(clientId: number) {
  const changed = useContractChanged(clientId);
  return useMutation({
    mutationFn: ({ id, body }: { id: number | null; body: ContractInput }) =>
      id === null
        ? data(api.POST('/api/clients/{client_id}/contracts', { params: { path: { client_id: clientId } }, body }))
        : data(
            api.PUT('/api/clients/{client_id}/contracts/{contract_id}', {
              params: { path: { client_id: clientId, contract_id: id } },
              body,
            }),
          ),
    onSuccess: changed,
    meta: { silent: true },
  });
}

export function useDeleteContract(clientId: number) {
  const changed = useContractChanged(clientId);
  return useMutation({
    mutationFn: (id: number) =>
      data(
        api.DELETE('/api/clients/{client_id}/contracts/{contract_id}', {
          params: { path: { client_id: clientId, contract_id: id } },
        }),
      ),
    onSuccess: changed,
  });
}

export function useProjects(clientId: number, includeInactive: boolean) {
  return useQuery({
    queryKey: projectKeys.list(clientId, includeInactive),
    queryFn: () =>
      data(
        api.GET('/api/clients/{client_id}/projects', {
          params: { path: { client_id: clientId }, query: { include_inactive: includeInactive } },
        }),
      ),
  });
}

export type Project = NonNullable<ReturnType<typeof useProjects>['data']>[number];
export type ProjectInput = Omit<Project, 'id' | 'client_id'>;

export function useSaveProject(clientId: number) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number | null; body: ProjectInput }) =>
      id === null
        ? data(api.POST('/api/clients/{client_id}/projects', { params: { path: { client_id: clientId } }, body }))
        : data(
            api.PUT('/api/clients/{client_id}/projects/{project_id}', {
              params: { path: { client_id: clientId, project_id: id } },
              body,
            }),
          ),
    onSuccess: () => qc.invalidateQueries({ queryKey: projectKeys.ofClient(clientId) }),
    meta: { silent: true },
  });
}

export function useDeleteProject(clientId: number) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(
        api.DELETE('/api/clients/{client_id}/projects/{project_id}', {
          params: { path: { client_id: clientId, project_id: id } },
        }),
      ),
    onSuccess: () => qc.invalidateQueries({ queryKey: projectKeys.ofClient(clientId) }),
  });
}

// Files belong either to the client itself or to one of its contracts.
export interface DocumentOwner {
  clientId: number;
  contractId?: number;
}

export function documentsUrl(owner: DocumentOwner): string {
  const client = `/api/clients/${owner.clientId}`;
  return owner.contractId === undefined ? `${client}/documents` : `${client}/contracts/${owner.contractId}/documents`;
}

export function documentDownloadUrl(owner: DocumentOwner, documentId: number): string {
  return `${documentsUrl(owner)}/${documentId}/download`;
}

function listDocuments(owner: DocumentOwner) {
  const client_id = owner.clientId;
  return owner.contractId === undefined
    ? data(api.GET('/api/clients/{client_id}/documents', { params: { path: { client_id } } }))
    : data(
        api.GET('/api/clients/{client_id}/contracts/{contract_id}/documents', {
          params: { path: { client_id, contract_id: owner.contractId } },
        }),
      );
}

export function useDocuments(owner: DocumentOwner) {
  return useQuery({ queryKey: documentKeys.list(owner), queryFn: () => listDocuments(owner) });
}

export type ClientDocument = NonNullable<ReturnType<typeof useDocuments>['data']>[number];

export function useUploadDocument(owner: DocumentOwner) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ file, onProgress }: { file: File; onProgress?: (fraction: number) => void }) => {
      const form = new FormData();
      form.append('file', file, file.name);
      return uploadForm<ClientDocument>(documentsUrl(owner), form, onProgress);
    },
    onSuccess: () => qc.invalidateQueries({ queryKey: documentKeys.list(owner) }),
  });
}

export function useDeleteDocument(owner: DocumentOwner) {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (documentId: number) => {
      const client_id = owner.clientId;
      return owner.contractId === undefined
        ? data(
            api.DELETE('/api/clients/{client_id}/documents/{document_id}', {
              params: { path: { client_id, document_id: documentId } },
            }),
          )
        : data(
            api.DELETE('/api/clients/{client_id}/contracts/{contract_id}/documents/{document_id}', {
              params: { path: { client_id, contract_id: owner.contractId, document_id: documentId } },
            }),
          );
    },
    onSuccess: () => qc.invalidateQueries({ queryKey: documentKeys.list(owner) }),
  });
}

// A document's bytes for viewing in the page; fetched when opened, dropped when closed.
export function useDocumentBlob(url: string | null) {
  return useQuery({
    queryKey: ['client-document-blob', url],
    enabled: url !== null,
    queryFn: () => fetchBlob(url!),
    staleTime: Infinity,
    gcTime: 0,
  });
}
