import { Checkbox, Group, Modal, Select, Stack, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { CURRENCIES } from '@/common/helpers/currencies';
import { useBankNames } from '@/features/reference-data/hooks';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { type BankAccount, useSaveBankAccount } from './hooks';
import { FormActions } from '@/common/components/FormActions';

const EMPTY: BankAccount = {
  account_name: '',
  bank_name: '',
  bank_type: 'ING Bank',
  iban: '',
  swift_code: '',
  currency: 'RON',
  is_default: false,
  is_active: true,
};

export function BankAccountModal({ account, opened, onClose }: { account: BankAccount | null; opened: boolean; onClose: () => void }) {
  const { t } = useTranslation('bankAccounts');
  const save = useSaveBankAccount();
  const banks = useBankNames();
  const form = useForm<BankAccount>({
    initialValues: account ?? EMPTY,
    validate: {
      account_name: (v) => (v.trim() ? null : t('common:requiredField')),
      bank_name: (v) => (v.trim() ? null : t('common:requiredField')),
      iban: (v) => (/^[A-Z]{2}\d{2}[A-Z0-9]{10,30}$/.test(v.replace(/\s/g, '').toUpperCase()) ? null : t('invalidIban')),
    },
  });
  const submit = form.onSubmit((values) =>
    save.mutate(
      { original: account?.iban ?? null, account: { ...values, iban: values.iban.replace(/\s/g, '').toUpperCase() } },
      {
        onSuccess: () => {
          notifySuccess(t('saved'));
          onClose();
        },
        onError: (e) => showFormError(form, e),
      },
    ),
  );
  return (
    <Modal opened={opened} onClose={onClose} title={account ? t('editTitle') : t('addTitle')} size="lg">
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput label={t('fields.account_name')} required data-autofocus data-testid="account-name" {...form.getInputProps('account_name')} />
          <Group grow>
            <TextInput label={t('fields.bank_name')} required data-testid="account-bank-name" {...form.getInputProps('bank_name')} />
            <Select
              label={t('fields.bank_type')}
              description={t('hints.bank_type')}
              data={banks}
              allowDeselect={false}
              data-testid="account-bank-type"
              {...form.getInputProps('bank_type')}
            />
          </Group>
          <TextInput
            label={t('fields.iban')}
            required
            disabled={account !== null}
            description={account ? t('hints.ibanFixed') : undefined}
            data-testid="account-iban"
            {...form.getInputProps('iban')}
          />
          <Group grow>
            <TextInput label={t('fields.swift_code')} {...form.getInputProps('swift_code')} />
            <Select label={t('fields.currency')} data={CURRENCIES} allowDeselect={false} {...form.getInputProps('currency')} />
          </Group>
          <Checkbox label={t('fields.is_default')} {...form.getInputProps('is_default', { type: 'checkbox' })} />
          <FormActions onCancel={onClose} saving={save.isPending} testId="account-save" />
        </Stack>
      </form>
    </Modal>
  );
}
