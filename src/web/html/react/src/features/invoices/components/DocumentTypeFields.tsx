import { Alert, Anchor, Autocomplete, Button, Fieldset, Grid, Input, SegmentedControl, Select, TextInput } from '@mantine/core';
import type { UseFormReturnType } from '@mantine/form';
import { IconCopy } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { DateField } from '@/common/components/DateField';
import { formatDate } from '@/common/helpers/format';
import { notifyError } from '@/common/helpers/notify';
import type { InvoiceSeries } from '@/features/invoice-series/hooks';
import { useClientInvoices, useFetchInvoice } from '../hooks';
import { INVOICE_TYPES, type InvoiceFormValues, type InvoiceType, lineFromStored } from '../invoiceForm';
import type { Invoice } from '../types';

interface Props {
  form: UseFormReturnType<InvoiceFormValues>;
  invoice: Invoice | null;
  series: InvoiceSeries[];
  clientId: number | null;
  onNumberTyped: () => void;
  onSeriesChosen: () => void;
}

// Series, number, issue date and kind of document; for a storno, the invoice it cancels.
export function DocumentTypeFields({ form, invoice, series, clientId, onNumberTyped, onSeriesChosen }: Props) {
  const { t } = useTranslation('invoices');
  const values = form.values;
  const editing = invoice !== null;
  const fixed = editing ? t('editor.fixedAfterIssue') : undefined;
  const clientInvoices = useClientInvoices(!editing && values.invoice_type === 'STORNO' ? clientId : null);
  const fetchInvoice = useFetchInvoice();
  const [copying, setCopying] = useState(false);

  const cancellable = (clientInvoices.data ?? []).filter((i) => i.invoice_type !== 'STORNO');
  const original = cancellable.find((i) => i.invoice_number === values.storno_of_invoice_number.trim());

  const copyLines = async () => {
    if (!original) return;
    setCopying(true);
    try {
      const source = await fetchInvoice(original.id);
      form.setFieldValue(
        'items',
        source.items.map((line) => lineFromStored({ ...line, quantity: -Math.abs(line.quantity) })),
      );
    } catch (e) {
      notifyError(e);
    } finally {
      setCopying(false);
    }
  };

  return (
    <Fieldset legend={t('editor.document')} h="100%">
      <Grid>
        {!editing && series.length === 0 && (
          <Grid.Col span={12}>
            <Alert color="yellow" data-testid="no-series">
              {t('editor.noSeries')}{' '}
              <Anchor component={Link} to="/series">
                {t('editor.addSeries')}
              </Anchor>
            </Alert>
          </Grid.Col>
        )}
        {!editing && (
          <Grid.Col span={{ base: 12, sm: 6 }}>
            <Select
              label={t('editor.series')}
              required
              allowDeselect={false}
              data={series.map((s) => ({ value: String(s.id), label: s.name }))}
              data-testid="invoice-series"
              {...form.getInputProps('invoice_series_id')}
              onChange={(id) => {
                onSeriesChosen();
                form.setFieldValue('invoice_series_id', id);
              }}
            />
          </Grid.Col>
        )}
        <Grid.Col span={{ base: 12, sm: editing ? 12 : 6 }}>
          <TextInput
            label={t('editor.number')}
            description={fixed ?? t('editor.numberHint')}
            required={!editing}
            disabled={editing}
            data-testid="invoice-number"
            {...form.getInputProps('invoice_number')}
            onChange={(e) => {
              onNumberTyped();
              form.setFieldValue('invoice_number', e.currentTarget.value);
            }}
          />
        </Grid.Col>
        <Grid.Col span={{ base: 12, sm: 6 }}>
          <DateField
            label={t('editor.issueDate')}
            required
            clearable={false}
            data-testid="invoice-issue-date"
            value={values.issue_date}
            onChange={(v) => form.setFieldValue('issue_date', v)}
            error={form.errors.issue_date}
          />
        </Grid.Col>
        <Grid.Col span={{ base: 12, sm: 6 }}>
          <Input.Wrapper label={t('editor.type')} description={fixed}>
            <SegmentedControl
              fullWidth
              disabled={editing}
              data={INVOICE_TYPES.map((type) => ({ value: type, label: t(`types.${type}`) }))}
              value={values.invoice_type}
              onChange={(v) => form.setFieldValue('invoice_type', v as InvoiceType)}
              data-testid="invoice-type"
            />
          </Input.Wrapper>
        </Grid.Col>
        {values.invoice_type === 'STORNO' && (
          <>
            <Grid.Col span={{ base: 12, sm: 6 }}>
              <Autocomplete
                label={t('editor.stornoOf')}
                description={fixed ?? t('editor.stornoOfHint')}
                required
                disabled={editing}
                data={cancellable.map((i) => i.invoice_number)}
                renderOption={({ option }) => {
                  const found = cancellable.find((i) => i.invoice_number === option.value);
                  return `${option.value}${found ? ` · ${formatDate(found.issue_date)}` : ''}`;
                }}
                data-testid="invoice-storno-of"
                {...form.getInputProps('storno_of_invoice_number')}
              />
            </Grid.Col>
            {!editing && (
              <Grid.Col span={{ base: 12, sm: 6 }}>
                <Button
                  mt={{ base: 0, sm: 42 }}
                  variant="light"
                  leftSection={<IconCopy size={16} />}
                  disabled={!original}
                  loading={copying}
                  onClick={() => void copyLines()}
                  data-testid="storno-copy-lines"
                >
                  {t('editor.copyLines')}
                </Button>
              </Grid.Col>
            )}
          </>
        )}
      </Grid>
    </Fieldset>
  );
}
