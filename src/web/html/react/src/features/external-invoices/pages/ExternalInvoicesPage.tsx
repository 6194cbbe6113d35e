import { ActionIcon, Button, Group, Table, TextInput } from '@mantine/core';
import { useDebouncedValue } from '@mantine/hooks';
import { IconPencil, IconPlus, IconSearch, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { ExternalInvoiceModal } from '../ExternalInvoiceModal';
import { type ExternalInvoice, useDeleteExternalInvoice, useExternalInvoices } from '../hooks';

// Invoices from suppliers outside e-Factura, typed in by hand.
export default function ExternalInvoicesPage() {
  const { t } = useTranslation('externalInvoices');
  const [search, setSearch] = useState('');
  const [name] = useDebouncedValue(search.trim(), 250);
  const invoices = useExternalInvoices(name);
  const remove = useDeleteExternalInvoice();
  const [editing, setEditing] = useState<{ invoice: ExternalInvoice | null } | null>(null);

  const onDelete = async (inv: ExternalInvoice) => {
    if (await confirmDelete(`${inv.invoice_number} (${inv.counterpart_name})`))
      remove.mutate(inv.id, { onSuccess: () => notifySuccess(t('deleted')) });
  };
  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ invoice: null })} data-testid="add-external">
      {t('add')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>
        <TextInput
          placeholder={t('search')}
          leftSection={<IconSearch size={16} />}
          value={search}
          onChange={(e) => setSearch(e.currentTarget.value)}
          data-testid="external-search"
        />
        {add}
      </PageHeader>
      <QueryState query={invoices}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState title={name ? t('noMatch') : t('emptyTitle')} text={name ? '' : t('emptyText')} action={name ? undefined : add} />
          ) : (
            <Table striped highlightOnHover data-testid="external-table">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('fields.invoice_date')}</Table.Th>
                  <Table.Th>{t('fields.invoice_number')}</Table.Th>
                  <Table.Th>{t('fields.counterpart_name')}</Table.Th>
                  <Table.Th ta="right">{t('fields.amount')}</Table.Th>
                  <Table.Th>{t('fields.description')}</Table.Th>
                  <Table.Th />
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((inv) => (
                  <Table.Tr key={inv.id} data-testid="external-row">
                    <Table.Td>{formatDate(inv.invoice_date)}</Table.Td>
                    <Table.Td>{inv.invoice_number}</Table.Td>
                    <Table.Td>{inv.counterpart_name}</Table.Td>
                    <Table.Td ta="right" ff="monospace">
                      {formatMoney(inv.amount, inv.currency)}
                    </Table.Td>
                    <Table.Td>{inv.description}</Table.Td>
                    <Table.Td>
                      <Group gap={4} justify="flex-end" wrap="nowrap">
                        <ActionIcon variant="subtle" aria-label={t('common:edit')} onClick={() => setEditing({ invoice: inv })}>
                          <IconPencil size={16} />
                        </ActionIcon>
                        <ActionIcon variant="subtle" color="red" aria-label={t('common:delete')} onClick={() => void onDelete(inv)}>
                          <IconTrash size={16} />
                        </ActionIcon>
                      </Group>
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          )
        }
      </QueryState>
      {editing && <ExternalInvoiceModal invoice={editing.invoice} onClose={() => setEditing(null)} />}
    </>
  );
}
