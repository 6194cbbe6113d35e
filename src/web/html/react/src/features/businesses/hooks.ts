import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { appSettingsKeys } from '@/features/app-settings/hooks';

export const businessKeys = {
  all: ['businesses'] as const,
  active: ['businesses', 'active'] as const,
};

export function useBusinesses() {
  return useQuery({ queryKey: businessKeys.all, queryFn: () => data(api.GET('/api/businesses')) });
}

export function useActiveBusiness() {
  return useQuery({ queryKey: businessKeys.active, queryFn: () => data(api.GET('/api/businesses/active')) });
}

export function useActiveBusinessId(): number | null {
  const { data: active } = useActiveBusiness();
  return active?.id ?? null;
}

export function useCreateBusiness() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (name: string) => data(api.POST('/api/businesses', { body: { name } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: businessKeys.all }),
  });
}

export function useRenameBusiness() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ id, name }: { id: number; name: string }) =>
      data(api.PUT('/api/businesses/{business_id}', { params: { path: { business_id: id } }, body: { name } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: businessKeys.all }),
  });
}

// Switching business changes every answer of the program: drop the whole cache.
export function useActivateBusiness() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(api.POST('/api/businesses/{business_id}/activate', { params: { path: { business_id: id } } })),
    onSuccess: async () => {
      qc.removeQueries({ predicate: (q) => q.queryKey[0] !== 'businesses' });
      await qc.invalidateQueries();
    },
  });
}

export function useDeleteBusiness() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (id: number) =>
      data(api.DELETE('/api/businesses/{business_id}', { params: { path: { business_id: id } } })),
    // Deleting a business that failed to open also ends the start-up warning about it.
    onSuccess: () =>
      Promise.all([
        qc.invalidateQueries({ queryKey: businessKeys.all }),
        qc.invalidateQueries({ queryKey: appSettingsKeys.all }),
      ]),
  });
}
