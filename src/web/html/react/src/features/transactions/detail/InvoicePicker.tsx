import { Button, Center, Group, Loader, Modal, ScrollArea, Stack, Table, Text, TextInput } from '@mantine/core';
import { IconSearch } from '@tabler/icons-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DateField } from '@/common/components/DateField';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { fromIsoDay, toIsoDay } from '@/common/helpers/parse';
import { matchesText } from '@/features/invoices/list/filters';
import { type InvoiceChoice, type Transaction, useInvoiceChoices, useLinkInvoice } from '../hooks';

function shiftDays(day: string, days: number): string {
  const d = fromIsoDay(day) ?? new Date();
  d.setDate(d.getDate() + days);
  return toIsoDay(d);
}

// Finds the invoice a transaction settles: the invoices around its date, narrowed by number
// or counterpart as the user types.
export function InvoicePicker({ tx, onClose }: { tx: Transaction; onClose: () => void }) {
  const { t } = useTranslation('transactions');
  const day = tx.processing_date.slice(0, 10);
  const [dateFrom, setDateFrom] = useState<string | null>(shiftDays(day, -90));
  const [dateTo, setDateTo] = useState<string | null>(shiftDays(day, 30));
  const [text, setText] = useState('');
  const choices = useInvoiceChoices(dateFrom, dateTo);
  const link = useLinkInvoice(tx.id);
  const all = useMemo(() => choices.data?.pages.flatMap((p) => p.invoices) ?? [], [choices.data]);
  const shown = all.filter((row) => matchesText(row, text));

  const onLink = (row: InvoiceChoice) =>
    link.mutate(
      { invoice_id: row.invoice_id, efactura_message_id: row.efactura_message_id_fk, external_invoice_id: row.external_invoice_id },
      {
        onSuccess: () => {
          notifySuccess(t('links.linked', { name: row.invoice_number }));
          onClose();
        },
      },
    );

  return (
    <Modal opened onClose={onClose} title={t('links.pickTitle')} size="xl" data-testid="invoice-picker">
      <Stack gap="sm">
        <Group align="flex-end" gap="sm">
          <TextInput
            data-autofocus
            label={t('links.search')}
            placeholder={t('links.searchPlaceholder')}
            leftSection={<IconSearch size={16} />}
            value={text}
            onChange={(e) => setText(e.currentTarget.value)}
            style={{ flex: 1 }}
            data-testid="picker-search"
          />
          <DateField label={t('links.dateFrom')} w={140} value={dateFrom} onChange={setDateFrom} data-testid="picker-date-from" />
          <DateField label={t('links.dateTo')} w={140} value={dateTo} onChange={setDateTo} data-testid="picker-date-to" />
        </Group>
        <Text size="xs" c="dimmed">
          {t('links.pickHint', { amount: formatMoney(tx.amount, tx.currency), date: formatDate(tx.processing_date) })}
        </Text>
        {choices.isPending ? (
          <Center py="md">
            <Loader size="sm" />
          </Center>
        ) : shown.length === 0 ? (
          <Text size="sm" c="dimmed" ta="center" py="md" data-testid="picker-empty">
            {t('links.none')}
          </Text>
        ) : (
          <ScrollArea.Autosize mah={380}>
            <Table highlightOnHover verticalSpacing={6} data-testid="picker-list">
              <Table.Tbody>
                {shown.map((row) => (
                  <Table.Tr key={`${row.record_type}:${row.invoice_id ?? row.efactura_message_id_fk ?? row.external_invoice_id}`} data-testid="picker-row">
                    <Table.Td>
                      <Text size="sm" ff="monospace" fw={500}>
                        {row.invoice_number}
                      </Text>
                    </Table.Td>
                    <Table.Td>
                      <Text size="sm" lineClamp={1}>
                        {row.counterpart_name}
                      </Text>
                    </Table.Td>
                    <Table.Td>
                      <Text size="sm">{formatDate(row.issue_date)}</Text>
                    </Table.Td>
                    <Table.Td ta="right">
                      <Text size="sm" style={{ whiteSpace: 'nowrap' }}>
                        {row.total_amount === null ? '—' : formatMoney(row.total_amount, row.invoice_currency)}
                      </Text>
                    </Table.Td>
                    <Table.Td w={90}>
                      <Button size="xs" variant="light" loading={link.isPending} onClick={() => onLink(row)} data-testid="picker-link">
                        {t('links.link')}
                      </Button>
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          </ScrollArea.Autosize>
        )}
        {choices.hasNextPage && (
          <Group justify="center">
            <Button variant="subtle" size="xs" loading={choices.isFetchingNextPage} onClick={() => void choices.fetchNextPage()} data-testid="picker-more">
              {t('links.more', { count: all.length })}
            </Button>
          </Group>
        )}
      </Stack>
    </Modal>
  );
}
