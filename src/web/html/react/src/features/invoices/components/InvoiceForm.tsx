import { Alert, Button, Fieldset, Grid, Group, Select, Stack, Text, Textarea, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useNavigate } from 'react-router-dom';
import { amountText } from '@/common/components/AmountInput';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { parseAmount, toIsoDay } from '@/common/helpers/parse';
import type { BankAccount } from '@/features/bank-accounts/hooks';
import type { BusinessSettings } from '@/features/business-profile/hooks';
import type { Client } from '@/features/clients/hooks';
import { type InvoiceSeries, useNextInvoiceNumber } from '@/features/invoice-series/hooks';
import { useCreateInvoice, useUpdateInvoice } from '../hooks';
import {
  createBody,
  estimate as estimateLines,
  type InvoiceFormValues,
  type InvoiceType,
  lineFromStored,
  newLine,
  updateBody,
  validateInvoice,
} from '../invoiceForm';
import type { Invoice } from '../types';
import { DocumentTypeFields } from './DocumentTypeFields';
import { PaymentFields } from './PaymentFields';
import { LineItemsEditor } from './LineItemsEditor';
import { TotalsTable } from './TotalsTable';

interface Props {
  invoice: Invoice | null; // null for a new invoice
  clients: Client[];
  series: InvoiceSeries[];
  accounts: BankAccount[];
  settings: BusinessSettings | null;
  initialClientId: number | null;
}

function initialValues({ invoice, clients, series, accounts, settings, initialClientId }: Props): InvoiceFormValues {
  if (invoice) {
    return {
      client_id: String(invoice.client_id),
      invoice_series_id: null,
      invoice_number: invoice.invoice_number,
      issue_date: invoice.issue_date ? invoice.issue_date.slice(0, 10) : null,
      invoice_type: invoice.invoice_type as InvoiceType,
      storno_of_invoice_number: invoice.storno_of_invoice_number ?? '',
      invoice_currency: invoice.invoice_currency,
      exchange_rate: amountText(invoice.exchange_rate),
      bank_account_iban: invoice.bank_account_iban ?? null,
      notes: invoice.notes,
      items: invoice.items.map(lineFromStored),
    };
  }
  const client = clients.find((c) => c.id === initialClientId);
  const defaultSeries = series.find((s) => s.is_default) ?? series[0];
  const active = accounts.filter((a) => a.is_active);
  const defaultAccount = active.find((a) => a.is_default) ?? active[0];
  return {
    client_id: client ? String(client.id) : null,
    invoice_series_id: defaultSeries ? String(defaultSeries.id) : null,
    invoice_number: '',
    issue_date: toIsoDay(new Date()),
    invoice_type: 'INVOICE',
    storno_of_invoice_number: '',
    invoice_currency: settings?.currency || 'RON',
    exchange_rate: '',
    bank_account_iban: defaultAccount?.iban ?? null,
    notes: '',
    items: [newLine(lineDefaults(client, settings))],
  };
}

// A new line starts from the client's hourly rate and the business's usual VAT.
function lineDefaults(client: Client | undefined, settings: BusinessSettings | null) {
  return {
    unit_price: client && client.hourly_rate > 0 ? amountText(client.hourly_rate) : '',
    vat_rate: settings?.vat_payer ? '21' : '0',
  };
}

export function InvoiceForm(props: Props) {
  const { invoice, clients, series, accounts, settings } = props;
  const { t } = useTranslation('invoices');
  const navigate = useNavigate();
  const mode = invoice ? 'edit' : 'new';
  const create = useCreateInvoice();
  const update = useUpdateInvoice();

  const clientOf = (values: InvoiceFormValues) => clients.find((c) => String(c.id) === values.client_id);
  const clientCurrencyOf = (values: InvoiceFormValues) =>
    invoice ? invoice.client_currency : (clientOf(values)?.currency ?? 'RON');

  const form = useForm<InvoiceFormValues>({
    initialValues: initialValues(props),
    validate: (values) => {
      const errors = validateInvoice(values, mode, values.invoice_currency === clientCurrencyOf(values));
      return Object.fromEntries(Object.entries(errors).map(([path, key]) => [path, t(key)]));
    },
  });
  const values = form.values;
  const client = clientOf(values);
  const clientCurrency = clientCurrencyOf(values);
  const sameCurrency = values.invoice_currency === clientCurrency;
  const estimate = useMemo(() => estimateLines(values.items), [values.items]);

  // The number comes from the chosen series until the user types their own.
  const numberTyped = useRef(false);
  const next = useNextInvoiceNumber(mode === 'new' && values.invoice_series_id ? Number(values.invoice_series_id) : null);
  useEffect(() => {
    if (next.data && !numberTyped.current) form.setFieldValue('invoice_number', next.data.invoice_number);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [next.data]);

  const submit = form.onSubmit((v) => {
    if (!invoice) {
      create.mutate(createBody(v, clientCurrency), {
        onSuccess: (res) => {
          notifySuccess(t('editor.created', { number: res.invoice.invoice_number }));
          navigate(`/invoices/${res.invoice.id}`);
        },
        onError: (e) => showFormError(form, e),
      });
    } else {
      update.mutate(
        { id: invoice.id, body: updateBody(v, invoice) },
        {
          onSuccess: () => {
            notifySuccess(t('editor.updated'));
            navigate(`/invoices/${invoice.id}`);
          },
          onError: (e) => showFormError(form, e),
        },
      );
    }
  });

  const rate = sameCurrency ? 1 : parseAmount(values.exchange_rate);
  const fixed = mode === 'edit' ? t('editor.fixedAfterIssue') : undefined;

  return (
    <form onSubmit={submit} noValidate data-testid="invoice-form">
      <Stack gap="md">
        {mode === 'edit' && (
          <Alert color="blue" variant="light">
            {t('editor.clientFixed')} {t('editor.filesDiscarded')}
          </Alert>
        )}
        <Grid>
          <Grid.Col span={{ base: 12, lg: 6 }}>
            <Fieldset legend={t('editor.client')} h="100%">
              <Stack gap="sm">
                {invoice ? (
                  <TextInput label={t('client')} value={invoice.client_name} disabled description={fixed} />
                ) : (
                  <Select
                    label={t('client')}
                    placeholder={t('chooseClient')}
                    required
                    searchable
                    data={[...clients]
                      .sort((a, b) => a.name.localeCompare(b.name, 'ro'))
                      .map((c) => ({ value: String(c.id), label: c.name }))}
                    data-testid="invoice-client"
                    {...form.getInputProps('client_id')}
                    onChange={(id) => {
                      form.setFieldValue('client_id', id);
                      form.setFieldValue('storno_of_invoice_number', '');
                    }}
                  />
                )}
                {(client || invoice) && (
                  <Text size="sm" c="dimmed" data-testid="client-currency">
                    {t('editor.clientCurrency')}: <b>{clientCurrency}</b>. {t('editor.clientCurrencyHint')}
                  </Text>
                )}
                {client && <Text size="sm" c="dimmed">{t('editor.dueHint', { days: client.payment_due_days })}</Text>}
              </Stack>
            </Fieldset>
          </Grid.Col>
          <Grid.Col span={{ base: 12, lg: 6 }}>
            <DocumentTypeFields
              form={form}
              invoice={invoice}
              series={series}
              clientId={client ? client.id : null}
              onNumberTyped={() => (numberTyped.current = true)}
              onSeriesChosen={() => (numberTyped.current = false)}
            />
          </Grid.Col>
        </Grid>

        <PaymentFields form={form} clientCurrency={clientCurrency} accounts={accounts} invoice={invoice} />

        <Fieldset legend={t('editor.lines')}>
          <LineItemsEditor form={form} currency={clientCurrency} estimate={estimate} lineDefaults={lineDefaults(client, settings)} />
        </Fieldset>

        <TotalsTable
          totals={estimate.totals}
          clientCurrency={clientCurrency}
          invoiceCurrency={values.invoice_currency}
          rate={rate}
          estimate
          incomplete={!estimate.complete}
        />

        <Textarea
          label={t('editor.notes')}
          description={fixed}
          disabled={mode === 'edit'}
          autosize
          minRows={2}
          maw={900}
          data-testid="invoice-notes"
          {...form.getInputProps('notes')}
        />

        <Group justify="flex-end">
          <Button
            variant="default"
            component={Link}
            to={invoice ? `/invoices/${invoice.id}` : '/invoices'}
          >
            {t('common:cancel')}
          </Button>
          <Button type="submit" loading={create.isPending || update.isPending} data-testid="invoice-save">
            {mode === 'new' ? t('editor.create') : t('editor.save')}
          </Button>
        </Group>
      </Stack>
    </form>
  );
}
