import { ActionIcon, Badge, Group, Table, Text, Tooltip } from '@mantine/core';
import { IconAlertTriangle, IconPaperclip, IconTrash } from '@tabler/icons-react';
import type { KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { InvoiceTypeBadge } from '../components/InvoiceTypeBadge';
import type { UnifiedRow } from './hooks';
import { RowTags } from './RowTags';

export function rowKey(row: UnifiedRow): string {
  return `${row.record_type}:${row.invoice_id ?? row.efactura_message_id_fk ?? row.external_invoice_id}`;
}

function Origin({ row }: { row: UnifiedRow }) {
  const { t } = useTranslation('invoices');
  return (
    <Group gap={4} wrap="nowrap">
      <Text size="sm">{t(`list.sources.${row.source}`, { defaultValue: row.source })}</Text>
      {row.record_type === 'matched' && (
        <Tooltip label={t('list.matchedHint')}>
          <Badge size="xs" variant="outline" color="teal" data-testid="row-matched">
            e-Factura
          </Badge>
        </Tooltip>
      )}
    </Group>
  );
}

function Overdue() {
  const { t } = useTranslation('invoices');
  return (
    <Tooltip label={t('list.overdueHint')} multiline w={260}>
      <Badge
        color="orange"
        variant="light"
        size="sm"
        leftSection={<IconAlertTriangle size={12} />}
        aria-label={t('list.overdueHint')}
        data-testid="efactura-overdue"
      >
        {t('list.overdue')}
      </Badge>
    </Tooltip>
  );
}

interface Props {
  rows: UnifiedRow[];
  onOpen: (row: UnifiedRow) => void;
  onAttachments?: (row: UnifiedRow) => void;
  onDelete: (row: UnifiedRow) => void;
}

// One page of the list: at most a hundred rows, so a plain table.
export function InvoiceRows({ rows, onOpen, onAttachments, onDelete }: Props) {
  const { t } = useTranslation('invoices');
  const onKeyDown = (row: UnifiedRow) => (e: KeyboardEvent) => {
    if (e.key === 'Enter' && e.target === e.currentTarget) {
      e.preventDefault();
      onOpen(row);
    }
  };
  return (
    <Table highlightOnHover verticalSpacing={6} data-testid="invoices-list">
      <Table.Thead>
        <Table.Tr>
          <Table.Th>{t('list.columns.number')}</Table.Th>
          <Table.Th>{t('list.columns.counterpart')}</Table.Th>
          <Table.Th>{t('list.columns.date')}</Table.Th>
          <Table.Th ta="right">{t('list.columns.total')}</Table.Th>
          <Table.Th>{t('list.columns.origin')}</Table.Th>
          <Table.Th>{t('list.columns.tags')}</Table.Th>
          <Table.Th />
        </Table.Tr>
      </Table.Thead>
      <Table.Tbody>
        {rows.map((row) => (
          <Table.Tr
            key={rowKey(row)}
            data-testid="invoice-row"
            data-record-type={row.record_type}
            tabIndex={0}
            onClick={() => onOpen(row)}
            onKeyDown={onKeyDown(row)}
            style={{ cursor: 'pointer' }}
          >
            <Table.Td>
              <Group gap={6} wrap="nowrap">
                <Text ff="monospace" fw={500} size="sm" data-testid="row-number">
                  {row.invoice_number}
                </Text>
                {row.invoice_type !== 'INVOICE' && <InvoiceTypeBadge type={row.invoice_type} />}
                {row.efactura_overdue && <Overdue />}
              </Group>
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
              <Text size="sm" fw={500} style={{ whiteSpace: 'nowrap' }}>
                {row.total_amount === null ? '—' : formatMoney(row.total_amount, row.invoice_currency)}
              </Text>
            </Table.Td>
            <Table.Td>
              <Origin row={row} />
            </Table.Td>
            <Table.Td>
              <RowTags row={row} />
            </Table.Td>
            <Table.Td>
              <Group gap={2} justify="flex-end" wrap="nowrap" onClick={(e) => e.stopPropagation()}>
                {onAttachments && (
                  <ActionIcon
                    variant="subtle"
                    color="gray"
                    size="sm"
                    aria-label={t('list.attachments')}
                    onClick={() => onAttachments(row)}
                    data-testid="row-attachments"
                  >
                    <IconPaperclip size={16} />
                  </ActionIcon>
                )}
                {row.record_type === 'external' && (
                  <ActionIcon
                    variant="subtle"
                    color="red"
                    size="sm"
                    aria-label={t('common:delete')}
                    onClick={() => onDelete(row)}
                    data-testid="row-delete"
                  >
                    <IconTrash size={16} />
                  </ActionIcon>
                )}
              </Group>
            </Table.Td>
          </Table.Tr>
        ))}
      </Table.Tbody>
    </Table>
  );
}
