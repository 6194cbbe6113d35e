import { Group, Modal, Select, Stack, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { AmountInput, amountText } from '@/common/components/AmountInput';
import { DateField } from '@/common/components/DateField';
import { FormActions } from '@/common/components/FormActions';
import { CURRENCIES } from '@/common/helpers/currencies';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { parseAmount } from '@/common/helpers/parse';
import { type ExternalInvoice, useSaveExternalInvoice } from './hooks';

interface Values {
  counterpart_name: string;
  invoice_number: string;
  invoice_date: string | null;
  currency: string;
  amount: string;
  description: string;
}

export function ExternalInvoiceModal({ invoice, onClose }: { invoice: ExternalInvoice | null; onClose: () => void }) {
  const { t } = useTranslation('externalInvoices');
  const save = useSaveExternalInvoice();
  const form = useForm<Values>({
    initialValues: invoice
      ? {
          counterpart_name: invoice.counterpart_name,
          invoice_number: invoice.invoice_number,
          invoice_date: invoice.invoice_date.slice(0, 10),
          currency: invoice.currency,
          amount: amountText(invoice.amount, 2),
          description: invoice.description,
        }
      : { counterpart_name: '', invoice_number: '', invoice_date: null, currency: 'EUR', amount: '', description: '' },
    validate: {
      counterpart_name: (v) => (v.trim() ? null : t('common:requiredField')),
      invoice_number: (v) => (v.trim() ? null : t('common:requiredField')),
      invoice_date: (v) => (v ? null : t('common:requiredField')),
      amount: (v) => ((parseAmount(v) ?? 0) > 0 ? null : t('amountPositive')),
    },
  });
  const submit = form.onSubmit((v) =>
    save.mutate(
      {
        id: invoice?.id ?? null,
        body: { ...v, invoice_date: v.invoice_date!, amount: parseAmount(v.amount)! },
      },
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
    <Modal opened onClose={onClose} title={invoice ? t('editTitle') : t('addTitle')} size="lg">
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput
            label={t('fields.counterpart_name')}
            required
            data-autofocus
            data-testid="external-counterpart"
            {...form.getInputProps('counterpart_name')}
          />
          <Group grow align="flex-start">
            <TextInput label={t('fields.invoice_number')} required data-testid="external-number" {...form.getInputProps('invoice_number')} />
            <DateField
              label={t('fields.invoice_date')}
              required
              data-testid="external-date"
              value={form.values.invoice_date}
              onChange={(v) => form.setFieldValue('invoice_date', v)}
              error={form.errors.invoice_date}
            />
          </Group>
          <Group grow align="flex-start">
            <AmountInput label={t('fields.amount')} required data-testid="external-amount" {...form.getInputProps('amount')} />
            <Select
              label={t('fields.currency')}
              data={CURRENCIES.includes(form.values.currency) ? CURRENCIES : [form.values.currency, ...CURRENCIES]}
              searchable
              allowDeselect={false}
              data-testid="external-currency"
              {...form.getInputProps('currency')}
            />
          </Group>
          <TextInput label={t('fields.description')} {...form.getInputProps('description')} />
          <FormActions onCancel={onClose} saving={save.isPending} testId="external-save" />
        </Stack>
      </form>
    </Modal>
  );
}
