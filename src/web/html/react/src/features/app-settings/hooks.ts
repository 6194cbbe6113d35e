import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const appSettingsKeys = { all: ['app-settings'] as const };

// The program's own state: last e-Factura sync and what went wrong at the last start.
export function useAppSettings() {
  return useQuery({ queryKey: appSettingsKeys.all, queryFn: () => data(api.GET('/api/app-settings')) });
}
