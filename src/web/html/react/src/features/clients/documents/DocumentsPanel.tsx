import { ActionIcon, Anchor, Group, Progress, Stack, Table, Text, Tooltip } from '@mantine/core';
import { Dropzone } from '@mantine/dropzone';
import { IconDownload, IconEye, IconTrash, IconUpload } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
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
  const [progress, setProgress] = useState<{ name: string; fraction: number } | null>(null);
  const [viewing, setViewing] = useState<ClientDocument | null>(null);

  // One file after another, so each has its own progress and its own failure.
  const onDrop = async (files: File[]) => {
    for (const file of files) {
      setProgress({ name: file.name, fraction: 0 });
      try {
        await upload.mutateAsync({ file, onProgress: (fraction) => setProgress({ name: file.name, fraction }) });
        notifySuccess(t('documents.uploaded', { name: file.name }));
      } catch {
        // Already shown by the global failure handler; the next file still goes.
      }
    }
    setProgress(null);
  };

  const onDelete = async (d: ClientDocument) => {
    if (await confirmDelete(d.filename)) remove.mutate(d.id, { onSuccess: () => notifySuccess(t('documents.deleted')) });
  };

  return (
    <Stack gap="sm">
      <Dropzone onDrop={(files) => void onDrop(files)} loading={progress !== null} multiple data-testid="document-dropzone" p={compact ? 'sm' : 'lg'}>
        <Group justify="center" gap="md" mih={compact ? 40 : 80} style={{ pointerEvents: 'none' }}>
          <IconUpload size={compact ? 24 : 36} stroke={1.5} color="var(--mantine-color-teal-6)" />
          <div>
            <Text size={compact ? 'sm' : 'md'}>{t('documents.drop')}</Text>
            <Text size="xs" c="dimmed">
              {t('documents.dropHint')}
            </Text>
          </div>
        </Group>
      </Dropzone>
      {progress && (
        <div data-testid="document-progress">
          <Text size="xs" c="dimmed">
            {t('documents.uploading', { name: progress.name })}
          </Text>
          <Progress value={progress.fraction * 100} size="sm" animated />
        </div>
      )}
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
