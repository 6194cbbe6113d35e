import { ActionIcon, Anchor, Group, Stack, Table, Text } from '@mantine/core';
import { IconExternalLink, IconTrash } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { FileDrop } from '@/common/components/FileDrop';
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
          <FileDrop
            send={(file, onProgress) => attach.mutateAsync({ file, onProgress })}
            onSent={(file) => notifySuccess(t('documents.attached', { name: file.name }))}
            label={t('documents.drop')}
            uploading={(name) => t('documents.uploading', { name })}
            testId="document"
            size="sm"
          />
        </Stack>
      )}
    </QueryState>
  );
}
