import { ActionIcon, Anchor, Group, Progress, Stack, Table, Text } from '@mantine/core';
import { Dropzone } from '@mantine/dropzone';
import { IconExternalLink, IconTrash, IconUpload } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { QueryState } from '@/common/components/QueryState';
import { formatBytes, formatDateTime } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { documentUrl, type TransactionDocument, useAttachDocument, useDetachDocument, useTransactionDocuments } from '../hooks';

// Receipts and other papers of the transaction: uploaded with progress, opened in a tab of
// their own, taken off after a confirmation (the file stays among the documents).
export function DocumentsSection({ id }: { id: number }) {
  const { t } = useTranslation('transactions');
  const documents = useTransactionDocuments(id);
  const attach = useAttachDocument(id);
  const detach = useDetachDocument(id);
  const [progress, setProgress] = useState<{ name: string; fraction: number } | null>(null);

  const onDrop = async (files: File[]) => {
    for (const file of files) {
      setProgress({ name: file.name, fraction: 0 });
      try {
        await attach.mutateAsync({ file, onProgress: (fraction) => setProgress({ name: file.name, fraction }) });
        notifySuccess(t('documents.attached', { name: file.name }));
      } catch {
        // Told by the global failure handler; the next file still goes.
      }
    }
    setProgress(null);
  };
  const onRemove = async (d: TransactionDocument) => {
    if (await confirmDelete(d.filename, t('documents.removeText', { name: d.filename })))
      detach.mutate(d.id, { onSuccess: () => notifySuccess(t('documents.removed')) });
  };

  return (
    <QueryState query={documents}>
      {(docs) => (
        <Stack gap="xs">
          {docs.length === 0 ? (
            <Text size="sm" c="dimmed" data-testid="documents-empty">
              {t('documents.empty')}
            </Text>
          ) : (
            <Table data-testid="detail-documents">
              <Table.Tbody>
                {docs.map((d) => (
                  <Table.Tr key={d.id} data-testid="document-row">
                    <Table.Td>
                      <Anchor href={documentUrl(id, d.id)} target="_blank" rel="noopener" size="sm" data-testid="document-view">
                        <Group gap={4} wrap="nowrap" component="span">
                          {d.filename}
                          <IconExternalLink size={14} />
                        </Group>
                      </Anchor>
                    </Table.Td>
                    <Table.Td>
                      <Text size="xs" c="dimmed" style={{ whiteSpace: 'nowrap' }}>
                        {formatBytes(d.file_size)} · {formatDateTime(d.created_at)}
                      </Text>
                    </Table.Td>
                    <Table.Td w={40}>
                      <ActionIcon
                        variant="subtle"
                        color="red"
                        size="sm"
                        aria-label={t('documents.remove')}
                        onClick={() => void onRemove(d)}
                        data-testid="document-remove"
                      >
                        <IconTrash size={15} />
                      </ActionIcon>
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          )}
          <Dropzone onDrop={(files) => void onDrop(files)} loading={progress !== null} multiple p="xs" data-testid="document-dropzone">
            <Group justify="center" gap="sm" mih={40} style={{ pointerEvents: 'none' }}>
              <IconUpload size={22} stroke={1.5} color="var(--mantine-color-teal-6)" />
              <Text size="sm">{t('documents.drop')}</Text>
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
        </Stack>
      )}
    </QueryState>
  );
}
