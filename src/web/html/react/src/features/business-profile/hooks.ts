import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const businessSettingsKey = ['business-settings'] as const;

export function useBusinessSettings() {
  return useQuery({ queryKey: businessSettingsKey, queryFn: () => data(api.GET('/api/business-settings')) });
}

export type BusinessSettings = NonNullable<ReturnType<typeof useBusinessSettings>['data']>;

export function useSaveBusinessSettings() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (body: BusinessSettings) => data(api.PUT('/api/business-settings', { body })),
    onSuccess: (saved) => qc.setQueryData(businessSettingsKey, saved),
    meta: { silent: true },
  });
}
