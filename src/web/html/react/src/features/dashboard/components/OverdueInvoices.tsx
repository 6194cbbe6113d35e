import { Anchor, Paper, Table, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { formatDate, formatMoney } from '@/common/helpers/format';
import type { OverdueInvoice } from '../hooks';

// Issued invoices that should have gone through e-Factura by now, whatever month is shown.
export function OverdueInvoices({ invoices }: { invoices: OverdueInvoice[] }) {
  const { t } = useTranslation('dashboard');
  return (
    <Paper withBorder p="md" radius="md" data-testid="overdue-invoices">
      <Title order={4} mb={4}>
        {t('overdue.title')}
      </Title>
      <Text size="sm" c="dimmed" mb="sm">
        {t('overdue.hint')}
      </Text>
      {invoices.length === 0 ? (
        <Text size="sm">{t('overdue.none')}</Text>
      ) : (
        <Table striped>
          <Table.Thead>
            <Table.Tr>
              <Table.Th>{t('overdue.number')}</Table.Th>
              <Table.Th>{t('overdue.client')}</Table.Th>
              <Table.Th>{t('overdue.date')}</Table.Th>
              <Table.Th ta="right">{t('overdue.total')}</Table.Th>
            </Table.Tr>
          </Table.Thead>
          <Table.Tbody>
            {invoices.map((i) => (
              <Table.Tr key={i.invoice_number}>
                <Table.Td>
                  <Anchor component={Link} to={`/invoices?source=LOCAL_CREATED`}>
                    {i.invoice_number}
                  </Anchor>
                </Table.Td>
                <Table.Td>{i.counterpart_name}</Table.Td>
                <Table.Td>{formatDate(i.issue_date)}</Table.Td>
                <Table.Td ta="right">{i.total_amount === null ? '—' : formatMoney(i.total_amount, i.currency)}</Table.Td>
              </Table.Tr>
            ))}
          </Table.Tbody>
        </Table>
      )}
    </Paper>
  );
}
