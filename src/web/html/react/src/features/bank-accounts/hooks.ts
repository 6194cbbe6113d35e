import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const bankAccountKeys = { all: ['bank-accounts'] as const };

export function useBankAccounts() {
  return useQuery({
    queryKey: bankAccountKeys.all,
    queryFn: async () => (await data(api.GET('/api/bank-accounts'))).bank_accounts,
  });
}

export type BankAccount = NonNullable<ReturnType<typeof useBankAccounts>['data']>[number];

export function useSaveBankAccount() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ original, account }: { original: string | null; account: BankAccount }) =>
      original
        ? data(api.PUT('/api/bank-accounts/{iban}', { params: { path: { iban: original } }, body: account }))
        : data(api.POST('/api/bank-accounts', { body: account })),
    onSuccess: () => qc.invalidateQueries({ queryKey: bankAccountKeys.all }),
    meta: { silent: true },
  });
}

export function useDeleteBankAccount() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (iban: string) => data(api.DELETE('/api/bank-accounts/{iban}', { params: { path: { iban } } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: bankAccountKeys.all }),
  });
}

export function useSetDefaultBankAccount() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (iban: string) =>
      data(api.POST('/api/bank-accounts/{iban}/set-default', { params: { path: { iban } } })),
    onSuccess: () => qc.invalidateQueries({ queryKey: bankAccountKeys.all }),
  });
}
