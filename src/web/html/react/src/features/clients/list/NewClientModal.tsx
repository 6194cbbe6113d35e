import { Modal, NumberInput, Select, SimpleGrid, Stack, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { CURRENCIES } from '@/common/helpers/currencies';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { CompanyLookupButton } from '@/features/reference-data/CompanyLookupButton';
import { CountySelect } from '@/features/reference-data/CountySelect';
import { type ClientFormValues, clientInput, cuiOf, emptyClientValues, REG_COM_KEY, withCustomField } from '../details/clientForm';
import { clientValidation } from '../details/validation';
import { useCreateClient } from '../hooks';
import { FormActions } from '@/common/components/FormActions';

// The few things most clients need at once; everything else is on the client's page.
export function NewClientModal({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation('clients');
  const navigate = useNavigate();
  const create = useCreateClient();
  const form = useForm<ClientFormValues>({ initialValues: emptyClientValues(), validate: clientValidation(t) });

  const submit = form.onSubmit((values) =>
    create.mutate(clientInput(values), {
      onSuccess: (saved) => {
        notifySuccess(t('created', { name: saved.name }));
        onClose();
        navigate(`/clients/${saved.id}`);
      },
      onError: (e) => showFormError(form, e),
    }),
  );

  const text = (name: keyof ClientFormValues & string, extra: Record<string, unknown> = {}) => (
    <TextInput label={t(`fields.${name}`)} data-testid={`client-${name}`} {...extra} {...form.getInputProps(name)} />
  );

  return (
    <Modal opened onClose={onClose} title={t('addTitle')} size="lg">
      <form onSubmit={submit} noValidate>
        <Stack>
          {text('name', { required: true, 'data-autofocus': true })}
          <TextInput
            label={t('fields.CUI')}
            description={t('hints.CUI')}
            data-testid="client-cui"
            {...form.getInputProps('custom_fields.0.value')}
          />
          <CompanyLookupButton
            cui={cuiOf(form.values.custom_fields)}
            testId="client-lookup"
            onFound={(company) => {
              if (company.name) form.setFieldValue('name', company.name);
              if (company.reg_com)
                form.setFieldValue('custom_fields', withCustomField(form.values.custom_fields, REG_COM_KEY, company.reg_com));
            }}
          />
          {text('address', { required: true })}
          <SimpleGrid cols={{ base: 1, sm: 3 }}>
            {text('city')}
            <CountySelect
              label={t('fields.county')}
              data-testid="client-county"
              value={form.values.county}
              onChange={(v) => form.setFieldValue('county', v)}
            />
            {text('country', { description: t('hints.country') })}
          </SimpleGrid>
          <SimpleGrid cols={{ base: 1, sm: 2 }}>
            {text('email', { type: 'email' })}
            {text('phone')}
          </SimpleGrid>
          <SimpleGrid cols={{ base: 1, sm: 2 }}>
            <NumberInput
              label={t('fields.payment_due_days')}
              allowDecimal={false}
              data-testid="client-payment_due_days"
              {...form.getInputProps('payment_due_days')}
            />
            <Select label={t('fields.currency')} data={CURRENCIES} allowDeselect={false} {...form.getInputProps('currency')} />
          </SimpleGrid>
          <FormActions onCancel={onClose} saving={create.isPending} testId="client-create" label={t('common:create')} />
        </Stack>
      </form>
    </Modal>
  );
}
