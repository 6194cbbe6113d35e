import { ActionIcon, Badge, Group, Text, Tooltip } from '@mantine/core';
import { IconDownload, IconEye } from '@tabler/icons-react';
import type { TFunction } from 'i18next';
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { formatBytes, formatDateTime, formatMonth } from '@/common/helpers/format';
import { downloadUrl, isViewable } from './categories';
import { saveFile, viewFile } from '@/common/helpers/files';
import type { StoredDocument } from './hooks';

// Name, category, owner, size, date, actions.
export const COLUMNS = 'minmax(220px, 3fr) minmax(130px, 1.2fr) minmax(140px, 1.5fr) 90px 140px 76px';

// What the document belongs to, in words, from the owner id the category gives it.
export function ownerLabel(doc: StoredDocument, t: TFunction, language: string): string {
  const id = doc.entity_id;
  switch (doc.category) {
    case 'statement':
      return formatMonth(id, language);
    case 'invoice':
    case 'invoice_attachment':
      return t('owner.invoice', { id });
    case 'client':
      return t('owner.client', { id });
    case 'contract':
      return t('owner.contract', { id });
    case 'transaction_attachment':
      return t('owner.transaction', { id: id.replace(/^transaction_/, '') });
    case 'timesheet': {
      const [client, year, month] = id.split('_');
      return t('owner.timesheet', { client, month: `${month}.${year}` });
    }
    case 'efactura':
      return t('owner.efactura', { id });
    default:
      return id;
  }
}

export function DocumentRow({ doc, style }: { doc: StoredDocument; style: CSSProperties }) {
  const { t, i18n } = useTranslation('documents');
  const url = downloadUrl(doc);
  return (
    <div
      style={{
        ...style,
        display: 'grid',
        gridTemplateColumns: COLUMNS,
        alignItems: 'center',
        gap: 'var(--mantine-spacing-sm)',
        padding: '0 var(--mantine-spacing-sm)',
        borderBottom: '1px solid var(--mantine-color-gray-2)',
      }}
      data-testid="document-row"
      data-document-id={doc.id}
    >
      <Group gap="xs" wrap="nowrap" style={{ minWidth: 0 }}>
        <Badge variant="light" color="gray" size="sm" style={{ flexShrink: 0 }}>
          {doc.file_type ? doc.file_type.toUpperCase() : '—'}
        </Badge>
        <Text size="sm" truncate title={doc.filename}>
          {doc.filename}
        </Text>
      </Group>
      <Text size="sm" truncate>{t(`categories.${doc.category}`, { defaultValue: doc.category })}</Text>
      <Text size="sm" truncate title={doc.entity_id}>{ownerLabel(doc, t, i18n.language)}</Text>
      <Text size="sm" ta="right">{formatBytes(doc.file_size)}</Text>
      <Text size="sm">{formatDateTime(doc.created_at)}</Text>
      <Group gap={2} justify="flex-end" wrap="nowrap">
        {isViewable(doc) && (
          <Tooltip label={t('common:view')}>
            <ActionIcon variant="subtle" aria-label={t('common:view')} onClick={() => void viewFile(url)} data-testid="document-view">
              <IconEye size={16} />
            </ActionIcon>
          </Tooltip>
        )}
        <Tooltip label={t('common:download')}>
          <ActionIcon
            variant="subtle"
            aria-label={t('common:download')}
            onClick={() => void saveFile(url, doc.filename)}
            data-testid="document-download"
          >
            <IconDownload size={16} />
          </ActionIcon>
        </Tooltip>
      </Group>
    </div>
  );
}
