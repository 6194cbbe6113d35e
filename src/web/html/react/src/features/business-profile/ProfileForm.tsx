import { Button, Checkbox, Fieldset, Grid, Group, Select, Stack, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { DateField } from '@/common/components/DateField';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { CURRENCIES } from '@/common/helpers/currencies';
import { CompanyLookupButton } from '@/features/reference-data/CompanyLookupButton';
import { CountySelect } from '@/features/reference-data/CountySelect';
import { type BusinessSettings, useSaveBusinessSettings } from './hooks';

// The business's own identity, printed on every invoice as the supplier.
export function ProfileForm({ settings, onSaved }: { settings: BusinessSettings; onSaved?: () => void }) {
  const { t } = useTranslation('profile');
  const save = useSaveBusinessSettings();
  const form = useForm<BusinessSettings>({
    initialValues: { ...settings },
    validate: {
      company_name: (v) => (v?.trim() ? null : t('common:requiredField')),
      reg_number: (v) => (v?.trim() ? null : t('common:requiredField')),
      contact_email: (v) => (!v || /^\S+@\S+\.\S+$/.test(v) ? null : t('invalidEmail')),
    },
  });

  const submit = form.onSubmit((values) =>
    save.mutate(values, {
      onSuccess: () => {
        notifySuccess(t('saved'));
        form.resetDirty();
        onSaved?.();
      },
      onError: (e) => showFormError(form, e),
    }),
  );

  const text = (name: keyof BusinessSettings & string, extra: Record<string, unknown> = {}) => (
    <TextInput label={t(`fields.${name}`)} data-testid={`profile-${name}`} {...extra} {...form.getInputProps(name)} />
  );

  return (
    <form onSubmit={submit} noValidate>
      <Stack gap="md" maw={900}>
        <Fieldset legend={t('identity')}>
          <Grid>
            <Grid.Col span={{ base: 12, md: 6 }}>{text('company_name', { required: true })}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>
              {text('reg_number', { required: true, description: t('hints.reg_number') })}
            </Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>{text('tax_id', { description: t('hints.tax_id') })}</Grid.Col>
            <Grid.Col span={12} py={0}>
              <CompanyLookupButton
                cui={form.values.reg_number}
                testId="profile-lookup"
                onFound={(company) => {
                  if (company.name) form.setFieldValue('company_name', company.name);
                  if (company.reg_com) form.setFieldValue('tax_id', company.reg_com);
                }}
              />
            </Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>
              <Checkbox mt="xl" label={t('fields.vat_payer')} {...form.getInputProps('vat_payer', { type: 'checkbox' })} />
            </Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>{text('vat_code', { description: t('hints.vat_code') })}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>
              <DateField
                label={t('fields.reg_date')}
                value={form.values.reg_date ?? null}
                onChange={(v) => form.setFieldValue('reg_date', v as BusinessSettings['reg_date'])}
                error={form.errors.reg_date}
              />
            </Grid.Col>
            <Grid.Col span={{ base: 12, md: 3 }}>
              <Select
                label={t('fields.currency')}
                data={CURRENCIES}
                allowDeselect={false}
                {...form.getInputProps('currency')}
              />
            </Grid.Col>
          </Grid>
        </Fieldset>
        <Fieldset legend={t('addressLegend')}>
          <Grid>
            <Grid.Col span={12}>{text('address')}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 4 }}>{text('city')}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 4 }}>
              <CountySelect
                label={t('fields.county')}
                data-testid="profile-county"
                value={form.values.county}
                onChange={(v) => form.setFieldValue('county', v)}
                error={form.errors.county}
              />
            </Grid.Col>
            <Grid.Col span={{ base: 12, md: 4 }}>{text('country')}</Grid.Col>
          </Grid>
        </Fieldset>
        <Fieldset legend={t('contactLegend')}>
          <Grid>
            <Grid.Col span={{ base: 12, md: 6 }}>{text('contact')}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 6 }}>{text('contact_email', { type: 'email' })}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 6 }}>{text('contact_phone')}</Grid.Col>
            <Grid.Col span={{ base: 12, md: 6 }}>{text('website')}</Grid.Col>
          </Grid>
        </Fieldset>
        <Group>
          <Button type="submit" loading={save.isPending} data-testid="profile-save">
            {t('common:save')}
          </Button>
        </Group>
      </Stack>
    </form>
  );
}
