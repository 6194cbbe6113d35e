import { Badge, Group, Text, Tooltip } from '@mantine/core';
import { IconFileInvoice, IconPaperclip } from '@tabler/icons-react';
import type { CSSProperties, KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { formatDate, formatMoney } from '@/common/helpers/format';
import type { Transaction } from './hooks';

// Date, counterparty and details, category, tags, attachments, amount.
export const COLUMNS = '96px minmax(220px, 3fr) minmax(120px, 1.2fr) minmax(100px, 1fr) 56px 150px';

interface Props {
  tx: Transaction;
  category: string | null;
  style: CSSProperties;
  selected: boolean;
  onOpen: (tx: Transaction) => void;
}

export function TransactionRow({ tx, category, style, selected, onOpen }: Props) {
  const { t } = useTranslation('transactions');
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      onOpen(tx);
    }
  };
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={() => onOpen(tx)}
      onKeyDown={onKeyDown}
      style={{
        ...style,
        display: 'grid',
        gridTemplateColumns: COLUMNS,
        alignItems: 'center',
        gap: 'var(--mantine-spacing-sm)',
        padding: '0 var(--mantine-spacing-sm)',
        borderBottom: '1px solid var(--mantine-color-gray-2)',
        cursor: 'pointer',
        background: selected ? 'var(--mantine-color-teal-0)' : undefined,
      }}
      data-testid="transaction-row"
      data-transaction-id={tx.id}
    >
      <Text size="sm">{formatDate(tx.processing_date)}</Text>
      <div style={{ minWidth: 0 }}>
        <Text size="sm" fw={500} truncate data-testid="row-counterparty">
          {tx.beneficiary_name || tx.transaction_type || '—'}
        </Text>
        <Text size="xs" c="dimmed" truncate title={tx.transaction_details}>
          {tx.transaction_details}
        </Text>
      </div>
      <div style={{ minWidth: 0 }}>
        {category && (
          <Badge
            variant="light"
            color={tx.category_color ?? 'gray'}
            size="sm"
            tt="none"
            maw="100%"
            styles={{ label: { overflow: 'hidden', textOverflow: 'ellipsis' } }}
            data-testid="row-category"
          >
            {category}
          </Badge>
        )}
      </div>
      <Group gap={4} wrap="nowrap" style={{ overflow: 'hidden' }} data-testid="row-tags">
        {[...tx.tags].sort().map((tag) => (
          <Badge key={tag} size="sm" variant="outline" color="gray" tt="none" style={{ flexShrink: 0 }}>
            {tag}
          </Badge>
        ))}
      </Group>
      <Group gap={4} wrap="nowrap" c="dimmed">
        {tx.document_ids.length > 0 && (
          <Tooltip label={t('row.documents', { count: tx.document_ids.length })}>
            <IconPaperclip size={15} aria-label={t('row.documents', { count: tx.document_ids.length })} />
          </Tooltip>
        )}
        {tx.linked_invoices.length > 0 && (
          <Tooltip label={t('row.invoices', { count: tx.linked_invoices.length })}>
            <IconFileInvoice size={15} aria-label={t('row.invoices', { count: tx.linked_invoices.length })} />
          </Tooltip>
        )}
      </Group>
      <Text size="sm" fw={600} ta="right" c={tx.amount < 0 ? 'red.8' : 'teal.8'} style={{ whiteSpace: 'nowrap' }} data-testid="row-amount">
        {formatMoney(tx.amount, tx.currency)}
      </Text>
    </div>
  );
}
