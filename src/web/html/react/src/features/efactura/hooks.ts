import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const efacturaKeys = {
  messages: ['efactura', 'messages'] as const,
  lastSync: ['efactura', 'last-sync'] as const,
};

export function useEFacturaMessages() {
  return useQuery({ queryKey: efacturaKeys.messages, queryFn: () => data(api.GET('/api/efactura/messages')) });
}

export type EFacturaMessage = NonNullable<ReturnType<typeof useEFacturaMessages>['data']>['messages'][number];

export function useLastSync() {
  return useQuery({ queryKey: efacturaKeys.lastSync, queryFn: () => data(api.GET('/api/efactura/last-sync')) });
}
