import { ActionIcon, Anchor, Group, Stack, Table, Text, Tooltip } from '@mantine/core';
import { IconDownload, IconEye, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { FileDrop } from '@/common/components/FileDrop';
import { QueryState } from '@/common/components/QueryState';
import { formatBytes, formatDateTime } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import {
  type ClientDocument,
  type DocumentOwner,
  documentDownloadUrl,
  useDeleteDocument,
  useDocuments,
  useUploadDocument,
} from '../hooks';
import { canViewInline, DocumentViewer } from './DocumentViewer';

// Files of a client or of one of its contracts: drop to upload, then view, download or delete.
export function DocumentsPanel({ owner, compact = false }: { owner: DocumentOwner; compact?: boolean }) {
  const { t } = useTranslation('clients');
  const documents = useDocuments(owner);
  const upload = useUploadDocument(owner);
  const remove = useDeleteDocument(owner);
  const [viewing, setViewing] = useState<ClientDocument | null>(null);

  const onDelete = async (d: ClientDocument) => {
    if (await confirmDelete(d.filename)) remove.mutate(d.id, { onSuccess: () => notifySuccess(t('documents.deleted')) });
  };

  return (
    <Stack gap="sm">
      <FileDrop
        send={(file, onProgress) => upload.mutateAsync({ file, onProgress })}
        onSent={(file) => notifySuccess(t('documents.uploaded', { name: file.name }))}
        label={t('documents.drop')}
        hint={t('documents.dropHint')}
        uploading={(name) => t('documents.uploading', { name })}
        testId="document"
        size={compact ? 'sm' : 'lg'}
      />
      <QueryState query={documents}>
        {(list) =>
          list.length === 0 ? (
            <Text size="sm" c="dimmed" data-testid="documents-empty">
              {t('documents.empty')}
            </Text>
          ) : (
            <Table highlightOnHover data-testid="documents-table">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('documents.filename')}</Table.Th>
                  <Table.Th>{t('documents.size')}</Table.Th>
                  <Table.Th>{t('documents.created')}</Table.Th>
                  <Table.Th />
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((d) => (
                  <Table.Tr key={d.id} data-testid="document-row">
                    <Table.Td>
                      {canViewInline(d.mime_type) ? (
                        <Anchor component="button" type="button" size="sm" onClick={() => setViewing(d)}>
                          {d.filename}
                        </Anchor>
                      ) : (
                        <Text size="sm">{d.filename}</Text>
                      )}
                    </Table.Td>
                    <Table.Td>{formatBytes(d.file_size)}</Table.Td>
                    <Table.Td>{formatDateTime(d.created_at)}</Table.Td>
                    <Table.Td>
                      <Group gap={4} justify="flex-end" wrap="nowrap">
                        {canViewInline(d.mime_type) && (
                          <Tooltip label={t('common:view')}>
                            <ActionIcon variant="subtle" aria-label={t('common:view')} onClick={() => setViewing(d)} data-testid="document-view">
                              <IconEye size={16} />
                            </ActionIcon>
                          </Tooltip>
                        )}
                        <Tooltip label={t('common:download')}>
                          <ActionIcon
                            component="a"
                            href={documentDownloadUrl(owner, d.id)}
                            download={d.filename}
                            variant="subtle"
                            aria-label={t('common:download')}
                            data-testid="document-download"
                          >
                            <IconDownload size={16} />
                          </ActionIcon>
                        </Tooltip>
                        <ActionIcon
                          variant="subtle"
                          color="red"
                          aria-label={t('common:delete')}
                          onClick={() => void onDelete(d)}
                          data-testid="document-delete"
                        >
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
      {viewing && <DocumentViewer owner={owner} document={viewing} onClose={() => setViewing(null)} />}
    </Stack>
  );
}
