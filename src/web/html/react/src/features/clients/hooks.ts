import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const clientKeys = {
  all: ['clients'] as const,
  list: (active: boolean | null) => ['clients', 'list', active] as const,
  detail: (id: number) => ['clients', 'detail', id] as const,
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

export function useClient(id: number) {
  return useQuery({
    queryKey: clientKeys.detail(id),
    queryFn: () => data(api.GET('/api/clients/{client_id}', { params: { path: { client_id: id } } })),
  });
}
