import { Alert, Anchor, Button, Fieldset, Grid, Group, Select, Text } from '@mantine/core';
import type { UseFormReturnType } from '@mantine/form';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { AmountInput, amountText } from '@/common/components/AmountInput';
import { useBnrRates } from '@/features/reference-data/hooks';
import { rateBetween } from '@/features/reference-data/lookup';
import { CURRENCIES } from '@/common/helpers/currencies';
import type { BankAccount } from '@/features/bank-accounts/hooks';
import type { InvoiceFormValues } from '../invoiceForm';
import type { Invoice } from '../types';

interface Props {
  form: UseFormReturnType<InvoiceFormValues>;
  clientCurrency: string;
  accounts: BankAccount[];
  invoice: Invoice | null;
}

// The invoice currency, the rate from the price currency into it, and the account paid into.
export function PaymentFields({ form, clientCurrency, accounts, invoice }: Props) {
  const { t } = useTranslation('invoices');
  const values = form.values;
  const fixed = invoice ? t('editor.fixedAfterIssue') : undefined;
  const sameCurrency = values.invoice_currency === clientCurrency;
  const activeAccounts = accounts.filter((a) => a.is_active || a.iban === invoice?.bank_account_iban);

  // The day's BNR rate is offered for a foreign currency, and filled in while the rate is empty.
  const rates = useBnrRates(!sameCurrency);
  const bnrRate =
    !sameCurrency && rates.data ? rateBetween(clientCurrency, values.invoice_currency, rates.data.exchange_rates as Record<string, number>) : null;
  const bnrText = bnrRate === null ? '' : amountText(bnrRate);
  useEffect(() => {
    if (bnrText && !form.values.exchange_rate.trim()) form.setFieldValue('exchange_rate', bnrText);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [bnrText]);
  return (
    <Fieldset legend={t('editor.amounts')}>
      <Grid>
        <Grid.Col span={{ base: 12, md: 4 }}>
          <Select
            label={t('editor.invoiceCurrency')}
            description={fixed ?? t('editor.invoiceCurrencyHint')}
            data={CURRENCIES.includes(values.invoice_currency) ? CURRENCIES : [values.invoice_currency, ...CURRENCIES]}
            allowDeselect={false}
            disabled={invoice !== null}
            data-testid="invoice-currency"
            {...form.getInputProps('invoice_currency')}
          />
        </Grid.Col>
        <Grid.Col span={{ base: 12, md: 4 }}>
          {sameCurrency ? (
            <Text size="sm" c="dimmed" mt="xl" data-testid="same-currency">
              {t('editor.sameCurrency')}
            </Text>
          ) : (
            <>
              <AmountInput
                label={t('editor.exchangeRate', { from: clientCurrency, to: values.invoice_currency })}
                description={t('editor.exchangeRateHint', { from: clientCurrency, to: values.invoice_currency })}
                required
                data-testid="invoice-exchange-rate"
                {...form.getInputProps('exchange_rate')}
              />
              {bnrText ? (
                <Group gap="xs" mt={4} data-testid="bnr-rate">
                  <Text size="xs" c="dimmed">
                    {t('referenceData:bnrRate', { rate: bnrText })}
                  </Text>
                  {values.exchange_rate.trim() !== bnrText && (
                    <Button
                      size="compact-xs"
                      variant="subtle"
                      onClick={() => form.setFieldValue('exchange_rate', bnrText)}
                      data-testid="use-bnr-rate"
                    >
                      {t('referenceData:useBnrRate')}
                    </Button>
                  )}
                </Group>
              ) : (
                (rates.isError || (rates.data && bnrRate === null)) && (
                  <Text size="xs" c="dimmed" mt={4} data-testid="no-bnr-rate">
                    {t('referenceData:noBnrRate')}
                  </Text>
                )
              )}
            </>
          )}
        </Grid.Col>
        <Grid.Col span={{ base: 12, md: 4 }}>
          <Select
            label={t('editor.bankAccount')}
            required
            data={activeAccounts.map((a) => ({
              value: a.iban,
              label: `${a.account_name} · ${a.iban} (${a.currency})`,
            }))}
            data-testid="invoice-bank-account"
            {...form.getInputProps('bank_account_iban')}
          />
        </Grid.Col>
        {accounts.length === 0 && (
          <Grid.Col span={12}>
            <Alert color="yellow" data-testid="no-bank-accounts">
              {t('editor.noBankAccounts')}{' '}
              <Anchor component={Link} to="/settings/bank-accounts">
                {t('editor.addBankAccount')}
              </Anchor>
            </Alert>
          </Grid.Col>
        )}
        {values.invoice_currency !== 'RON' && clientCurrency !== 'RON' && (
          <Grid.Col span={12}>
            <Text size="sm" c="orange">
              {t('editor.xmlCurrencyWarning')}
            </Text>
          </Grid.Col>
        )}
      </Grid>
    </Fieldset>
  );
}
