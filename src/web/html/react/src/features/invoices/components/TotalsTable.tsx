import { Badge, Group, Table, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatDecimal, formatMoney } from '@/common/helpers/format';
import { convertTotals, type Totals } from '../amounts';

interface Props {
  totals: Totals; // in the client currency
  clientCurrency: string;
  invoiceCurrency: string;
  rate: number | null; // null while the typed rate is not a number
  estimate?: boolean;
  incomplete?: boolean;
}

// The invoice's totals in the price currency and, when the invoice is issued in another
// currency, converted the way the program converts them.
export function TotalsTable({ totals, clientCurrency, invoiceCurrency, rate, estimate, incomplete }: Props) {
  const { t } = useTranslation('invoices');
  const differs = clientCurrency !== invoiceCurrency;
  const converted = differs && rate !== null && rate > 0 ? convertTotals(totals, clientCurrency, invoiceCurrency, rate) : null;
  const rows: [keyof Totals, string][] = [
    ['subtotal', t('totals.subtotal')],
    ['total_vat', t('totals.vat')],
    ['total_amount', t('totals.total')],
  ];
  return (
    <div data-testid="invoice-totals">
      <Group gap="xs" mb="xs">
        <Title order={4}>{t('totals.title')}</Title>
        {estimate && (
          <Badge color="yellow" variant="light" data-testid="totals-estimate">
            {t('totals.estimate')}
          </Badge>
        )}
      </Group>
      {estimate && (
        <Text size="xs" c="dimmed" mb="xs">
          {t('totals.estimateHint')}
        </Text>
      )}
      <Table withTableBorder maw={620}>
        <Table.Thead>
          <Table.Tr>
            <Table.Th />
            <Table.Th ta="right">{differs ? t('totals.inClientCurrency', { currency: clientCurrency }) : clientCurrency}</Table.Th>
            {differs && (
              <Table.Th ta="right">
                {t('totals.converted', { currency: invoiceCurrency, rate: rate === null ? '?' : formatDecimal(rate, 0, 6) })}
              </Table.Th>
            )}
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {rows.map(([key, label]) => (
            <Table.Tr key={key} fw={key === 'total_amount' ? 700 : undefined}>
              <Table.Td>{label}</Table.Td>
              <Table.Td ta="right" data-testid={`total-${key}`}>
                {formatMoney(totals[key], clientCurrency)}
              </Table.Td>
              {differs && (
                <Table.Td ta="right" data-testid={`converted-${key}`}>
                  {converted ? formatMoney(converted[key], invoiceCurrency) : '—'}
                </Table.Td>
              )}
            </Table.Tr>
          ))}
        </Table.Tbody>
      </Table>
      {incomplete && (
        <Text size="xs" c="orange" mt={4}>
          {t('totals.incomplete')}
        </Text>
      )}
    </div>
  );
}
