import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { SUPPORTED_BANKS } from '@/common/helpers/currencies';

// Lists that never change while the program runs.
const forever = { staleTime: Infinity, gcTime: Infinity } as const;

export function useCounties() {
  return useQuery({
    queryKey: ['reference-data', 'counties'],
    queryFn: () => data(api.GET('/api/reference-data/romanian-counties')),
    ...forever,
  });
}

export type County = NonNullable<ReturnType<typeof useCounties>['data']>['counties'][number];

// The bank names, from the program; the built-in list stands in until they arrive.
export function useBankNames(): string[] {
  const banks = useQuery({
    queryKey: ['reference-data', 'banks'],
    queryFn: () => data(api.GET('/api/reference-data/banks')),
    ...forever,
  });
  return banks.data ? banks.data.banks.map((b) => b.name) : SUPPORTED_BANKS;
}

// The day's BNR rates, RON per unit. A page that cannot be read is no rates: the user types one.
export function useBnrRates(enabled: boolean) {
  return useQuery({
    queryKey: ['exchange-rates'],
    queryFn: () => data(api.GET('/api/exchange_rates')),
    enabled,
    staleTime: 60 * 60 * 1000,
    retry: false,
    meta: { silent: true },
  });
}

// The company as the public register knows it; null when it does not.
export async function lookUpCompany(cui: string) {
  return data(api.GET('/api/reference-data/company/{cui}', { params: { path: { cui } } }));
}

export type KnownCompany = Awaited<ReturnType<typeof lookUpCompany>>;
