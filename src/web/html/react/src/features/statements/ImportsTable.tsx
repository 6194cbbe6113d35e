import { ActionIcon, Anchor, Badge, Group, Table, Text, Tooltip } from '@mantine/core';
import { IconTrash } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { saveFile, viewFile } from '@/common/helpers/files';
import { formatDateTime, formatMonth, formatNumber } from '@/common/helpers/format';
import type { ImportStatus, SlotStatus } from './types';

export interface MonthRow {
  month: string;
  status: ImportStatus;
}

function SlotBadge({ slot }: { slot: SlotStatus }) {
  const { t } = useTranslation('statements');
  const label = slot.is_filled
    ? [slot.filename ?? t('slot.fileGone'), formatDateTime(slot.uploaded_at)].filter(Boolean).join(' · ')
    : t(slot.required ? 'slot.missing' : 'slot.optional');
  // A kept file opens from its badge: PDFs in the browser, the rest saved under their name.
  const documentId = slot.is_filled ? slot.document_id : null;
  const open =
    documentId === null || documentId === undefined
      ? undefined
      : () => {
          const url = `/api/documents/${documentId}/download`;
          if (slot.document_format === 'pdf') void viewFile(url);
          else void saveFile(url, slot.filename ?? `extras.${slot.document_format}`);
        };
  return (
    <Tooltip label={open ? `${label} · ${t('slot.open')}` : label}>
      <Badge
        size="sm"
        color={slot.is_filled ? 'teal' : slot.required ? 'orange' : 'gray'}
        variant={slot.is_filled ? 'light' : 'outline'}
        data-testid={`slot-${slot.document_format}`}
        data-filled={slot.is_filled}
        component={open ? 'button' : undefined}
        onClick={open}
        style={open ? { cursor: 'pointer', border: 0 } : undefined}
      >
        {slot.document_format.toUpperCase()}
      </Badge>
    </Tooltip>
  );
}

function State({ status }: { status: ImportStatus }) {
  const { t } = useTranslation('statements');
  if (status.is_archive_ready) return <Badge color="teal">{t('state.complete')}</Badge>;
  const missing = status.slots.filter((s) => s.required && !s.is_filled).map((s) => s.document_format.toUpperCase());
  if (status.slots.some((s) => s.is_filled))
    return <Badge color="yellow">{t('state.missing', { formats: missing.join(', ') })}</Badge>;
  return <Badge color="gray" variant="outline">{t('state.nothing')}</Badge>;
}

// One row per month of the chosen account: the statement, its transactions and the documents kept.
export function ImportsTable({ rows, onRemove }: { rows: MonthRow[]; onRemove: (row: MonthRow) => void }) {
  const { t, i18n } = useTranslation('statements');
  return (
    <Table.ScrollContainer minWidth={760}>
      <Table striped highlightOnHover data-testid="imports-table">
        <Table.Thead>
          <Table.Tr>
            <Table.Th>{t('columns.month')}</Table.Th>
            <Table.Th>{t('columns.statement')}</Table.Th>
            <Table.Th ta="right">{t('columns.transactions')}</Table.Th>
            <Table.Th>{t('columns.documents')}</Table.Th>
            <Table.Th>{t('columns.importedAt')}</Table.Th>
            <Table.Th>{t('columns.state')}</Table.Th>
            <Table.Th />
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {rows.map((row) => {
            const s = row.status;
            return (
              <Table.Tr key={row.month} data-testid={`import-row-${row.month}`}>
                <Table.Td fw={600} tt="capitalize">{formatMonth(row.month, i18n.language)}</Table.Td>
                <Table.Td>
                  {s.is_imported ? (
                    <>
                      <Text size="sm">{s.filename ?? t('slot.fileGone')}</Text>
                      {s.parser_used && <Text size="xs" c="dimmed">{s.parser_used}</Text>}
                    </>
                  ) : (
                    <Text size="sm" c="dimmed">—</Text>
                  )}
                </Table.Td>
                <Table.Td ta="right" data-testid={`import-count-${row.month}`}>
                  {s.transaction_count === null || s.transaction_count === undefined ? (
                    '—'
                  ) : (
                    // The month's transactions, one click away.
                    <Anchor component={Link} to={`/bank/transactions?month=${row.month}`} size="sm" data-testid={`open-month-${row.month}`}>
                      {formatNumber(s.transaction_count, 0)}
                    </Anchor>
                  )}
                </Table.Td>
                <Table.Td>
                  <Group gap={4}>
                    {s.slots.map((slot) => (
                      <SlotBadge key={slot.document_format} slot={slot} />
                    ))}
                  </Group>
                </Table.Td>
                <Table.Td>{formatDateTime(s.import_date) || '—'}</Table.Td>
                <Table.Td>
                  <State status={s} />
                </Table.Td>
                <Table.Td>
                  {s.import_id !== null && s.import_id !== undefined && (
                    <Tooltip label={t('remove')}>
                      <ActionIcon
                        variant="subtle"
                        color="red"
                        aria-label={t('remove')}
                        onClick={() => onRemove(row)}
                        data-testid={`remove-import-${row.month}`}
                      >
                        <IconTrash size={16} />
                      </ActionIcon>
                    </Tooltip>
                  )}
                </Table.Td>
              </Table.Tr>
            );
          })}
        </Table.Tbody>
      </Table>
    </Table.ScrollContainer>
  );
}
