import { Anchor, Badge, Button, Group, Paper, SimpleGrid, Stack, Table, Text, Title } from '@mantine/core';
import { IconArrowLeft, IconPencil, IconTrash } from '@tabler/icons-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useNavigate, useParams } from 'react-router-dom';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatDecimal, formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { fractionToPercent } from '../amounts';
import { EFacturaPanel } from '../components/EFacturaPanel';
import { EFacturaStateBadge } from '../components/EFacturaStateBadge';
import { InvoiceFiles } from '../components/InvoiceFiles';
import { InvoiceTypeBadge } from '../components/InvoiceTypeBadge';
import { TotalsTable } from '../components/TotalsTable';
import { useDeleteInvoice, useInvoice } from '../hooks';
import type { Invoice } from '../types';

export default function InvoicePage() {
  const { invoiceId } = useParams();
  const invoice = useInvoice(Number(invoiceId));
  return <QueryState query={invoice}>{(data) => <InvoiceView invoice={data} />}</QueryState>;
}

function Field({ label, children, testId }: { label: string; children: ReactNode; testId?: string }) {
  return (
    <div>
      <Text size="xs" c="dimmed" tt="uppercase" fw={600}>
        {label}
      </Text>
      <Text size="sm" data-testid={testId}>
        {children}
      </Text>
    </div>
  );
}

function InvoiceView({ invoice }: { invoice: Invoice }) {
  const { t } = useTranslation('invoices');
  const navigate = useNavigate();
  const remove = useDeleteInvoice();
  const currency = invoice.client_currency;
  const listUrl = `/clients/${invoice.client_id}/invoices`;
  // Only the program's own invoices go to e-Factura, and never a proforma.
  const sendable =
    (invoice.source === 'LOCAL_CREATED' || invoice.source === 'EFACTURA_SENT') && invoice.invoice_type !== 'PROFORMA';

  const onDelete = async () => {
    if (!(await confirmDelete(invoice.invoice_number, t('view.deleteText', { number: invoice.invoice_number })))) return;
    remove.mutate(invoice.id, {
      onSuccess: () => {
        notifySuccess(t('view.deleted', { number: invoice.invoice_number }));
        navigate(listUrl);
      },
    });
  };

  return (
    <>
      <PageHeader
        title={
          <Group gap="sm" component="span">
            <span data-testid="invoice-title">{t('view.title', { number: invoice.invoice_number })}</span>
            <InvoiceTypeBadge type={invoice.invoice_type} />
            {invoice.efactura_state && <EFacturaStateBadge state={invoice.efactura_state} />}
          </Group>
        }
      >
        <Button component={Link} to={listUrl} variant="default" leftSection={<IconArrowLeft size={16} />}>
          {t('view.backToList')}
        </Button>
        {/* What ANAF holds cannot change; a rejection gives the invoice back. */}
        {invoice.source !== 'EFACTURA_SENT' && (
          <Button
            component={Link}
            to={`/invoices/${invoice.id}/edit`}
            variant="light"
            leftSection={<IconPencil size={16} />}
            data-testid="invoice-edit"
          >
            {t('common:edit')}
          </Button>
        )}
        <Button
          color="red"
          variant="light"
          leftSection={<IconTrash size={16} />}
          loading={remove.isPending}
          onClick={() => void onDelete()}
          data-testid="invoice-delete"
        >
          {t('common:delete')}
        </Button>
      </PageHeader>

      <Stack gap="md">
        <Paper withBorder p="md">
          <SimpleGrid cols={{ base: 1, sm: 2, md: 4 }} spacing="md">
            <Field label={t('client')} testId="invoice-client-name">
              {invoice.client_name ? (
                <Anchor component={Link} to={`/clients/${invoice.client_id}`}>
                  {invoice.client_name}
                </Anchor>
              ) : (
                t('view.clientGone')
              )}
            </Field>
            <Field label={t('view.issueDate')} testId="invoice-issue-date">
              {formatDate(invoice.issue_date)}
            </Field>
            <Field label={t('view.dueDate')}>{formatDate(invoice.due_date) || t('common:none')}</Field>
            <Field label={t('view.tags')}>
              <Group gap={4} component="span">
                {invoice.tags.map((tag) => (
                  <Badge key={tag} size="sm" variant="outline">
                    {t(`tags.${tag}`, { defaultValue: tag })}
                  </Badge>
                ))}
              </Group>
            </Field>
            <Field label={t('view.clientCurrency')}>{invoice.client_currency}</Field>
            <Field label={t('view.invoiceCurrency')}>{invoice.invoice_currency}</Field>
            {invoice.client_currency !== invoice.invoice_currency && (
              <Field label={t('view.exchangeRate')} testId="invoice-rate">
                1 {invoice.client_currency} = {formatDecimal(invoice.exchange_rate, 0, 6)} {invoice.invoice_currency}
              </Field>
            )}
            <Field label={t('view.bankAccount')}>
              <span style={{ fontFamily: 'monospace' }}>{invoice.bank_account_iban ?? t('common:none')}</span>
            </Field>
            {invoice.storno_of_invoice_number && (
              <Field label={t('view.stornoOf')}>{invoice.storno_of_invoice_number}</Field>
            )}
          </SimpleGrid>
          {invoice.notes && (
            <Stack gap={2} mt="md">
              <Text size="xs" c="dimmed" tt="uppercase" fw={600}>
                {t('view.notes')}
              </Text>
              <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
                {invoice.notes}
              </Text>
            </Stack>
          )}
        </Paper>

        {sendable && <EFacturaPanel invoice={invoice} />}

        <div>
          <Title order={4} mb="xs">
            {t('view.lines')}
          </Title>
          <Table.ScrollContainer minWidth={760}>
            <Table striped withTableBorder data-testid="invoice-view-lines">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>#</Table.Th>
                  <Table.Th>{t('line.description')}</Table.Th>
                  <Table.Th ta="right">{t('line.quantity')}</Table.Th>
                  <Table.Th>{t('line.unit')}</Table.Th>
                  <Table.Th ta="right">{t('line.unitPrice', { currency })}</Table.Th>
                  <Table.Th ta="right">{t('line.vatRate')}</Table.Th>
                  <Table.Th ta="right">{t('totals.subtotal')}</Table.Th>
                  <Table.Th ta="right">{t('totals.vat')}</Table.Th>
                  <Table.Th ta="right">{t('totals.total')}</Table.Th>
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {invoice.items.map((line, i) => (
                  <Table.Tr key={i} data-testid={`view-line-${i}`}>
                    <Table.Td>{i + 1}</Table.Td>
                    <Table.Td>{line.description}</Table.Td>
                    <Table.Td ta="right">{formatDecimal(line.quantity, 0, 6)}</Table.Td>
                    <Table.Td>{line.unit}</Table.Td>
                    <Table.Td ta="right">{formatMoney(line.unit_price, currency)}</Table.Td>
                    <Table.Td ta="right">{formatDecimal(fractionToPercent(line.vat_rate), 0, 4)}%</Table.Td>
                    <Table.Td ta="right">{formatMoney(line.subtotal, currency)}</Table.Td>
                    <Table.Td ta="right">{formatMoney(line.vat_amount, currency)}</Table.Td>
                    <Table.Td ta="right" fw={600}>
                      {formatMoney(line.total, currency)}
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          </Table.ScrollContainer>
        </div>

        <TotalsTable
          totals={{ subtotal: invoice.subtotal, total_vat: invoice.total_vat, total_amount: invoice.total_amount }}
          clientCurrency={invoice.client_currency}
          invoiceCurrency={invoice.invoice_currency}
          rate={invoice.exchange_rate}
        />

        <InvoiceFiles id={invoice.id} number={invoice.invoice_number} />
      </Stack>
    </>
  );
}
