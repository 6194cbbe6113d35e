import { ActionIcon, Anchor, Drawer, Group, Stack, Table, Text, Title } from '@mantine/core';
import { IconExternalLink, IconTrash } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { FileDrop } from '@/common/components/FileDrop';
import { QueryState } from '@/common/components/QueryState';
import { formatBytes, formatDateTime } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { type InvoiceDocument, invoiceDocumentUrl, useAttachFile, useDetachDocument, useInvoiceDocuments } from './hooks';

function DocumentTable({ number, documents, onRemove, testId }: {
  number: string;
  documents: InvoiceDocument[];
  onRemove?: (d: InvoiceDocument) => void;
  testId: string;
}) {
  const { t } = useTranslation('invoices');
  return (
    <Table data-testid={testId}>
      <Table.Tbody>
        {documents.map((d) => (
          <Table.Tr key={d.id} data-testid="attachment-row">
            <Table.Td>
              {/* Opened by the browser itself in a tab of its own: PDFs and images show, the rest downloads. */}
              <Anchor href={invoiceDocumentUrl(number, d.id, true)} target="_blank" rel="noopener" size="sm" data-testid="attachment-view">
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
              {onRemove && (
                <ActionIcon
                  variant="subtle"
                  color="red"
                  size="sm"
                  aria-label={t('attachments.remove')}
                  onClick={() => onRemove(d)}
                  data-testid="attachment-remove"
                >
                  <IconTrash size={15} />
                </ActionIcon>
              )}
            </Table.Td>
          </Table.Tr>
        ))}
      </Table.Tbody>
    </Table>
  );
}

// The files of any row of the list: its own ones, and what the user attached.
export function AttachmentsDrawer({ number, onClose }: { number: string; onClose: () => void }) {
  const { t } = useTranslation('invoices');
  const documents = useInvoiceDocuments(number);
  const attach = useAttachFile(number);
  const detach = useDetachDocument(number);

  const onRemove = async (d: InvoiceDocument) => {
    if (await confirmDelete(d.filename, t('attachments.removeText', { name: d.filename })))
      detach.mutate(d.id, { onSuccess: () => notifySuccess(t('attachments.removed')) });
  };

  return (
    <Drawer opened onClose={onClose} position="right" size="lg" title={t('attachments.title', { number })} data-testid="attachments-drawer">
      <QueryState query={documents}>
        {(docs) => (
          <Stack>
            {docs.primary_documents.length > 0 && (
              <div>
                <Title order={5} mb={4}>
                  {t('attachments.primary')}
                </Title>
                <DocumentTable number={number} documents={docs.primary_documents} testId="primary-documents" />
              </div>
            )}
            <div>
              <Title order={5} mb={4}>
                {t('attachments.attachments')}
              </Title>
              {docs.attachments.length === 0 ? (
                <Text size="sm" c="dimmed" data-testid="attachments-empty">
                  {t('attachments.empty')}
                </Text>
              ) : (
                <DocumentTable number={number} documents={docs.attachments} onRemove={(d) => void onRemove(d)} testId="attachments" />
              )}
            </div>
            <FileDrop
              send={(file, onProgress) => attach.mutateAsync({ file, onProgress })}
              onSent={(file) => notifySuccess(t('attachments.attached', { name: file.name }))}
              label={t('attachments.drop')}
              hint={t('attachments.dropHint')}
              uploading={(name) => t('attachments.uploading', { name })}
              testId="attachment"
            />
          </Stack>
        )}
      </QueryState>
    </Drawer>
  );
}
