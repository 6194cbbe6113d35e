import { Button, ColorInput, Fieldset, Grid, Group, NumberInput, Select, Stack, Text, Textarea, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { AmountInput } from '@/common/components/AmountInput';
import { CURRENCIES } from '@/common/helpers/currencies';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { type Client, useUpdateClient } from '../hooks';
import { CompanyLookupButton } from '@/features/reference-data/CompanyLookupButton';
import { CountySelect } from '@/features/reference-data/CountySelect';
import {
  type ClientFormValues,
  clientInput,
  clientValues,
  cuiOf,
  DEFAULT_COLORS,
  REG_COM_KEY,
  withCurrent,
  withCustomField,
} from './clientForm';
import { CustomFieldsEditor } from './CustomFieldsEditor';
import { clientValidation } from './validation';

// Every field of the client; saving replaces the whole client as the program keeps it.
export function ClientDetailsForm({ client }: { client: Client }) {
  const { t } = useTranslation('clients');
  const update = useUpdateClient(client.id);
  const form = useForm<ClientFormValues>({ initialValues: clientValues(client), validate: clientValidation(t) });

  const submit = form.onSubmit((values) =>
    update.mutate(clientInput(values), {
      onSuccess: () => {
        notifySuccess(t('saved'));
        form.resetDirty();
      },
      onError: (e) => showFormError(form, e),
    }),
  );

  const text = (name: keyof ClientFormValues & string, extra: Record<string, unknown> = {}) => (
    <TextInput label={t(`fields.${name}`)} data-testid={`client-${name}`} {...extra} {...form.getInputProps(name)} />
  );
  const col = (node: ReactNode, md = 6) => <Grid.Col span={{ base: 12, md }}>{node}</Grid.Col>;

  return (
    <form onSubmit={submit} noValidate>
      <Stack gap="md" maw={960}>
        <Fieldset legend={t('legend.identity')}>
          <Grid>
            {col(text('name', { required: true }), 8)}
            {col(text('contact_person'), 4)}
            {col(<Textarea label={t('fields.description')} autosize minRows={1} {...form.getInputProps('description')} />, 12)}
          </Grid>
        </Fieldset>
        <Fieldset legend={t('legend.custom')}>
          <Text size="sm" c="dimmed" mb="xs">
            {t('custom.hint')}
          </Text>
          <CustomFieldsEditor form={form} />
          <Group mt="xs">
            <CompanyLookupButton
              cui={cuiOf(form.values.custom_fields)}
              testId="client-lookup"
              onFound={(company) => {
                if (company.name) form.setFieldValue('name', company.name);
                if (company.reg_com)
                  form.setFieldValue('custom_fields', withCustomField(form.values.custom_fields, REG_COM_KEY, company.reg_com));
              }}
            />
          </Group>
        </Fieldset>
        <Fieldset legend={t('legend.address')}>
          <Grid>
            {col(text('address', { required: true }), 12)}
            {col(text('city'), 4)}
            {col(
              <CountySelect
                label={t('fields.county')}
                description={t('hints.county')}
                data-testid="client-county"
                value={form.values.county}
                onChange={(v) => form.setFieldValue('county', v)}
              />,
              4,
            )}
            {col(text('country', { description: t('hints.country') }), 4)}
            {col(text('state'), 6)}
            {col(text('region'), 6)}
          </Grid>
        </Fieldset>
        <Fieldset legend={t('legend.contact')}>
          <Grid>
            {col(text('email', { type: 'email' }))}
            {col(text('phone'))}
          </Grid>
        </Fieldset>
        <Fieldset legend={t('legend.terms')}>
          <Grid>
            {col(
              <AmountInput label={t('fields.hourly_rate')} data-testid="client-hourly_rate" {...form.getInputProps('hourly_rate')} />,
              4,
            )}
            {col(
              <Select label={t('fields.currency')} data={withCurrent(CURRENCIES, form.values.currency)} allowDeselect={false} {...form.getInputProps('currency')} />,
              4,
            )}
            {col(
              <NumberInput
                label={t('fields.payment_due_days')}
                description={t('hints.payment_due_days')}
                allowDecimal={false}
                data-testid="client-payment_due_days"
                {...form.getInputProps('payment_due_days')}
              />,
              4,
            )}
          </Grid>
        </Fieldset>
        <Fieldset legend={t('legend.appearance')}>
          <Text size="sm" c="dimmed" mb="xs">
            {t('hints.colors')}
          </Text>
          <Grid>
            {col(
              <ColorInput
                label={t('fields.background_color')}
                format="hex"
                placeholder={DEFAULT_COLORS.background_color}
                {...form.getInputProps('background_color')}
              />,
            )}
            {col(
              <ColorInput
                label={t('fields.accent_color')}
                format="hex"
                placeholder={DEFAULT_COLORS.accent_color}
                {...form.getInputProps('accent_color')}
              />,
            )}
          </Grid>
        </Fieldset>
        <Textarea label={t('fields.notes')} autosize minRows={2} {...form.getInputProps('notes')} />
        <Group>
          <Button type="submit" loading={update.isPending} data-testid="client-save">
            {t('common:save')}
          </Button>
          {form.isDirty() && (
            <Text size="sm" c="dimmed">
              {t('unsaved')}
            </Text>
          )}
        </Group>
      </Stack>
    </form>
  );
}
