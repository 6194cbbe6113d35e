import { ActionIcon, Button, Group, Stack, Text } from '@mantine/core';
import { IconLink, IconUnlink } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { type InvoiceLink, type Transaction, useInvoiceLinks, useLinkedInvoice, useUnlinkInvoice } from '../hooks';
import { InvoicePicker } from './InvoicePicker';

function linkName(link: InvoiceLink, number: string | undefined): string {
  return number ?? `e-Factura ${link.efactura_message_id ?? ''}`.trim();
}

function LinkRow({ link }: { link: InvoiceLink }) {
  const { t } = useTranslation('transactions');
  const invoice = useLinkedInvoice(link);
  const unlink = useUnlinkInvoice();
  const name = linkName(link, invoice.data?.number);
  const onUnlink = async () => {
    if (await confirmDelete(name, t('links.unlinkText', { name })))
      unlink.mutate(link.id, { onSuccess: () => notifySuccess(t('links.unlinked', { name })) });
  };
  return (
    <Group justify="space-between" wrap="nowrap" data-testid="link-row">
      <div style={{ minWidth: 0 }}>
        <Text size="sm" fw={600} ff="monospace" data-testid="link-number">
          {name}
        </Text>
        {invoice.data && (
          <Text size="xs" c="dimmed" truncate>
            {invoice.data.counterpart} · {formatDate(invoice.data.date)} · {formatMoney(invoice.data.total, invoice.data.currency)}
          </Text>
        )}
      </div>
      <ActionIcon variant="subtle" color="red" aria-label={t('links.unlink')} onClick={() => void onUnlink()} data-testid="link-remove">
        <IconUnlink size={16} />
      </ActionIcon>
    </Group>
  );
}

// The invoices this transaction pays or is paid by.
export function InvoiceLinksSection({ tx }: { tx: Transaction }) {
  const { t } = useTranslation('transactions');
  const links = useInvoiceLinks(tx.id);
  const [picking, setPicking] = useState(false);
  return (
    <QueryState query={links}>
      {(list) => (
        <Stack gap="xs">
          {list.length === 0 ? (
            <Text size="sm" c="dimmed" data-testid="links-empty">
              {t('links.empty')}
            </Text>
          ) : (
            list.map((link) => <LinkRow key={link.id} link={link} />)
          )}
          <div>
            <Button variant="light" size="xs" leftSection={<IconLink size={14} />} onClick={() => setPicking(true)} data-testid="link-invoice">
              {t('links.add')}
            </Button>
          </div>
          {picking && <InvoicePicker tx={tx} onClose={() => setPicking(false)} />}
        </Stack>
      )}
    </QueryState>
  );
}
