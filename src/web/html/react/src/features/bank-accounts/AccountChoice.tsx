import { Select } from '@mantine/core';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { type BankAccount, useBankAccounts } from './hooks';

// The account the bank screens show, kept between visits and shared by them: the one chosen
// last, else the default one, else the first.
export function useChosenAccount() {
  const accounts = useBankAccounts();
  const [storedIban, setIban] = usePersistentState<string | null>('statements.account', null);
  const list = accounts.data ?? [];
  const account = list.find((a) => a.iban === storedIban) ?? list.find((a) => a.is_default) ?? list[0];
  return { accounts, list, account, setIban };
}

export function AccountSelect({
  list,
  account,
  onChange,
  label,
  width,
  testId,
}: {
  list: BankAccount[];
  account: BankAccount;
  onChange: (iban: string) => void;
  label: string;
  width: number;
  testId: string;
}) {
  return (
    <Select
      aria-label={label}
      data={list.map((a) => ({ value: a.iban, label: `${a.account_name} · ${a.iban}` }))}
      value={account.iban}
      onChange={(v) => v && onChange(v)}
      allowDeselect={false}
      w={width}
      data-testid={testId}
    />
  );
}
