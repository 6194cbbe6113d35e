import { Modal, NumberInput, Select, SimpleGrid, Stack, Textarea, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { AmountInput, amountText } from '@/common/components/AmountInput';
import { DateField } from '@/common/components/DateField';
import { CURRENCIES } from '@/common/helpers/currencies';
import { withCurrent } from '../details/clientForm';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { parseAmount, toIsoDay } from '@/common/helpers/parse';
import { type Client, type Contract, useSaveContract } from '../hooks';
import { dayOf, endDateTime, startDateTime } from './period';
import { FormActions } from '@/common/components/FormActions';

// Dates are whole days here; they become the program's date-times only when sent.
interface ContractFormValues {
  name: string;
  description: string;
  start_date: string | null;
  end_date: string | null;
  hourly_rate: string;
  currency: string;
  payment_due_days: number | string;
  status: string;
}

function initialValues(client: Client, contract: Contract | null): ContractFormValues {
  if (contract) {
    return {
      name: contract.name,
      description: contract.description ?? '',
      start_date: dayOf(contract.start_date),
      end_date: dayOf(contract.end_date),
      hourly_rate: amountText(contract.hourly_rate),
      currency: contract.currency,
      payment_due_days: contract.payment_due_days,
      status: contract.status,
    };
  }
  // A new contract starts today on the client's usual terms.
  return {
    name: '',
    description: '',
    start_date: toIsoDay(new Date()),
    end_date: null,
    hourly_rate: client.hourly_rate ? amountText(client.hourly_rate) : '',
    currency: CURRENCIES.includes(client.currency) ? client.currency : 'RON',
    payment_due_days: client.payment_due_days,
    status: 'ACTIVE',
  };
}

export function ContractModal({ client, contract, onClose }: { client: Client; contract: Contract | null; onClose: () => void }) {
  const { t } = useTranslation('clients');
  const save = useSaveContract(client.id);
  const form = useForm<ContractFormValues>({
    initialValues: initialValues(client, contract),
    validate: {
      name: (v) => (v.trim() ? null : t('common:requiredField')),
      start_date: (v) => (v ? null : t('common:requiredField')),
      end_date: (v, values) => (v && values.start_date && v < values.start_date ? t('contracts.endBeforeStart') : null),
      hourly_rate: (v) => {
        const rate = parseAmount(v);
        if (!v.trim()) return t('common:requiredField');
        if (rate === null) return t('common:invalidAmount');
        return rate > 0 ? null : t('contracts.ratePositive');
      },
      payment_due_days: (v) => (v === '' ? t('common:requiredField') : Number(v) < 0 ? t('notNegative') : null),
    },
  });

  const submit = form.onSubmit((v) => {
    const start = startDateTime(v.start_date!, contract?.start_date);
    const body = {
      name: v.name.trim(),
      description: v.description.trim() || null,
      start_date: start,
      end_date: endDateTime(v.end_date, start),
      hourly_rate: parseAmount(v.hourly_rate)!,
      currency: v.currency,
      payment_due_days: Number(v.payment_due_days),
      status: v.status,
    };
    save.mutate(
      { id: contract?.id ?? null, body },
      {
        onSuccess: () => {
          notifySuccess(t('contracts.saved'));
          onClose();
        },
        onError: (e) => showFormError(form, e),
      },
    );
  });

  return (
    <Modal opened onClose={onClose} title={contract ? t('contracts.editTitle') : t('contracts.addTitle')} size="lg">
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput
            label={t('contracts.fields.name')}
            required
            data-autofocus
            data-testid="contract-name"
            {...form.getInputProps('name')}
          />
          <Textarea label={t('contracts.fields.description')} autosize minRows={1} {...form.getInputProps('description')} />
          <SimpleGrid cols={{ base: 1, sm: 2 }}>
            <DateField
              label={t('contracts.fields.start_date')}
              required
              clearable={false}
              value={form.values.start_date}
              onChange={(v) => form.setFieldValue('start_date', v)}
              error={form.errors.start_date}
              data-testid="contract-start"
            />
            <DateField
              label={t('contracts.fields.end_date')}
              description={t('contracts.hints.end_date')}
              value={form.values.end_date}
              onChange={(v) => form.setFieldValue('end_date', v)}
              error={form.errors.end_date}
              data-testid="contract-end"
            />
          </SimpleGrid>
          <SimpleGrid cols={{ base: 1, sm: 3 }}>
            <AmountInput
              label={t('contracts.fields.hourly_rate')}
              required
              data-testid="contract-rate"
              {...form.getInputProps('hourly_rate')}
            />
            <Select
              label={t('contracts.fields.currency')}
              data={withCurrent(CURRENCIES, form.values.currency)}
              allowDeselect={false}
              {...form.getInputProps('currency')}
            />
            <NumberInput
              label={t('contracts.fields.payment_due_days')}
              allowDecimal={false}
              data-testid="contract-days"
              {...form.getInputProps('payment_due_days')}
            />
          </SimpleGrid>
          <Select
            label={t('contracts.fields.status')}
            description={t('contracts.hints.status')}
            data={[
              { value: 'ACTIVE', label: t('contracts.status.ACTIVE') },
              { value: 'INACTIVE', label: t('contracts.status.INACTIVE') },
            ]}
            allowDeselect={false}
            data-testid="contract-status"
            {...form.getInputProps('status')}
          />
          <FormActions onCancel={onClose} saving={save.isPending} testId="contract-save" />
        </Stack>
      </form>
    </Modal>
  );
}
