import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const cloudKeys = { status: ['auth', 'status'] as const };

// The cloud session and its ANAF connection. While the user finishes something in the browser
// (`waiting`), the state is asked for again every two seconds.
export function useCloudStatus(waiting: boolean) {
  return useQuery({
    queryKey: cloudKeys.status,
    queryFn: () => data(api.GET('/api/auth/status')),
    refetchInterval: waiting ? 2000 : false,
  });
}

export type CloudStatus = NonNullable<ReturnType<typeof useCloudStatus>['data']>;

export function useStartGoogleSignIn() {
  return useMutation({ mutationFn: () => data(api.POST('/api/auth/google/start')) });
}

export function useConnectAnaf() {
  return useMutation({
    mutationFn: (cif: string) => data(api.POST('/api/auth/anaf/connect', { body: { cif } })),
  });
}

export function useSignOut() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: () => data(api.POST('/api/auth/logout')),
    onSuccess: () => qc.invalidateQueries({ queryKey: cloudKeys.status }),
  });
}
