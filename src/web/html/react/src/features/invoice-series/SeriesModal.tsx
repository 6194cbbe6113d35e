import { Checkbox, Group, Modal, NumberInput, Stack, Text, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { type InvoiceSeries, type SeriesInput, useSaveSeries } from './hooks';
import { FormActions } from '@/common/components/FormActions';

// How the next number will look, the way the program composes it.
export function previewNumber(v: SeriesInput): string {
  const counter = String(v.counter ?? 1).padStart(Math.max(1, v.counter_min_length || 1), '0');
  return `${v.prefix}${v.prefix ? v.separator : ''}${counter}`;
}

export function SeriesModal({ series, onClose }: { series: InvoiceSeries | null; onClose: () => void }) {
  const { t } = useTranslation('series');
  const save = useSaveSeries();
  const form = useForm<SeriesInput>({
    initialValues: series
      ? {
          name: series.name,
          prefix: series.prefix,
          separator: series.separator,
          counter: series.counter,
          counter_min_length: series.counter_min_length,
          description: series.description,
          is_default: series.is_default,
        }
      : { name: '', prefix: '', separator: '-', counter: 1, counter_min_length: 4, description: '', is_default: false },
    validate: { name: (v) => (v.trim() ? null : t('common:requiredField')) },
  });
  const submit = form.onSubmit((body) =>
    save.mutate(
      { id: series?.id ?? null, body },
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
    <Modal opened onClose={onClose} title={series ? t('editTitle') : t('addTitle')}>
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput label={t('fields.name')} required data-autofocus data-testid="series-name" {...form.getInputProps('name')} />
          <Group grow>
            <TextInput label={t('fields.prefix')} data-testid="series-prefix" {...form.getInputProps('prefix')} />
            <TextInput label={t('fields.separator')} {...form.getInputProps('separator')} />
          </Group>
          <Group grow>
            <NumberInput
              label={t('fields.counter')}
              description={series ? t('hints.counter') : t('hints.counterNew')}
              disabled={!series}
              min={1}
              allowDecimal={false}
              {...form.getInputProps('counter')}
            />
            <NumberInput label={t('fields.counter_min_length')} min={1} max={10} allowDecimal={false} {...form.getInputProps('counter_min_length')} />
          </Group>
          <TextInput label={t('fields.description')} {...form.getInputProps('description')} />
          <Checkbox label={t('fields.is_default')} {...form.getInputProps('is_default', { type: 'checkbox' })} />
          <Text size="sm" c="dimmed">
            {t('preview')}: <b data-testid="series-preview">{previewNumber(form.values)}</b>
          </Text>
          <FormActions onCancel={onClose} saving={save.isPending} testId="series-save" />
        </Stack>
      </form>
    </Modal>
  );
}
