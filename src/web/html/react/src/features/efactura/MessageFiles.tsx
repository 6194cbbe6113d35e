import { ActionIcon, Box, Drawer, Group, Loader, ScrollArea, Stack, Text, Tooltip, UnstyledButton } from '@mantine/core';
import { IconDownload, IconFileCode, IconFileZip } from '@tabler/icons-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { saveFile } from '@/common/helpers/files';
import { formatBytes } from '@/common/helpers/format';
import { documentUrl, type EFacturaMessage, type MessageDocument, useFileText, useMessageDocuments } from './hooks';
import { prettyXml } from './prettyXml';

const isXml = (doc: MessageDocument) => doc.filename.toLowerCase().endsWith('.xml');

// The file shown first: the invoice itself rather than its signature.
function firstXml(docs: MessageDocument[]): MessageDocument | undefined {
  const xml = docs.filter(isXml);
  return xml.find((d) => !d.filename.toLowerCase().startsWith('semnatura_')) ?? xml[0];
}

function FileRow({ doc, selected, onShow }: { doc: MessageDocument; selected: boolean; onShow: () => void }) {
  const { t } = useTranslation('efactura');
  const xml = isXml(doc);
  const name = (
    <Group gap="xs" wrap="nowrap" style={{ minWidth: 0 }}>
      {xml ? <IconFileCode size={18} /> : <IconFileZip size={18} />}
      <Text size="sm" fw={selected ? 600 : 400} truncate title={doc.filename}>
        {doc.filename}
      </Text>
    </Group>
  );
  return (
    <Group
      justify="space-between"
      wrap="nowrap"
      px="xs"
      py={4}
      bg={selected ? 'var(--mantine-color-blue-light)' : undefined}
      style={{ borderRadius: 'var(--mantine-radius-sm)' }}
      data-testid="efactura-file"
      data-filename={doc.filename}
    >
      {xml ? (
        <UnstyledButton onClick={onShow} style={{ minWidth: 0 }} aria-label={t('files.show', { name: doc.filename })}>
          {name}
        </UnstyledButton>
      ) : (
        name
      )}
      <Group gap="sm" wrap="nowrap">
        <Text size="sm" c="dimmed" data-testid="efactura-file-size">
          {formatBytes(doc.file_size)}
        </Text>
        <Tooltip label={t('common:download')}>
          <ActionIcon
            variant="subtle"
            aria-label={t('files.download', { name: doc.filename })}
            onClick={() => void saveFile(documentUrl(doc.id), doc.filename)}
            data-testid="efactura-file-download"
          >
            <IconDownload size={16} />
          </ActionIcon>
        </Tooltip>
      </Group>
    </Group>
  );
}

function XmlView({ doc }: { doc: MessageDocument }) {
  const { t } = useTranslation('efactura');
  const text = useFileText(doc.id);
  const pretty = useMemo(() => (text.data === undefined ? '' : prettyXml(text.data)), [text.data]);
  return (
    <Stack gap={4}>
      <Text size="sm" c="dimmed">
        {t('files.content', { name: doc.filename })}
      </Text>
      {text.isPending ? (
        <Loader size="sm" />
      ) : (
        <ScrollArea.Autosize mah="calc(100vh - 320px)" type="auto" offsetScrollbars>
          <Box
            component="pre"
            m={0}
            p="sm"
            ff="monospace"
            fz="xs"
            bg="var(--mantine-color-gray-0)"
            style={{ borderRadius: 'var(--mantine-radius-sm)', whiteSpace: 'pre' }}
            data-testid="efactura-xml"
          >
            {pretty}
          </Box>
        </ScrollArea.Autosize>
      )}
    </Stack>
  );
}

function FileList({ docs }: { docs: MessageDocument[] }) {
  const { t } = useTranslation('efactura');
  const [shownId, setShownId] = useState<number | null>(() => firstXml(docs)?.id ?? null);
  useEffect(() => setShownId(firstXml(docs)?.id ?? null), [docs]);
  if (docs.length === 0) return <EmptyState title={t('files.emptyTitle')} text={t('files.emptyText')} />;
  const shown = docs.find((d) => d.id === shownId);
  return (
    <Stack gap="md">
      <Stack gap={2} data-testid="efactura-files">
        {docs.map((d) => (
          <FileRow key={d.id} doc={d} selected={d.id === shownId} onShow={() => setShownId(d.id)} />
        ))}
      </Stack>
      {shown && <XmlView doc={shown} />}
    </Stack>
  );
}

// The files a synchronisation stored for one message: its archive from ANAF and what it held.
export function MessageFilesDrawer({ message, onClose }: { message: EFacturaMessage | null; onClose: () => void }) {
  const { t } = useTranslation('efactura');
  const docs = useMessageDocuments(message?.message_id ?? null);
  return (
    <Drawer
      opened={message !== null}
      onClose={onClose}
      position="right"
      size="xl"
      title={message ? t('files.title', { id: message.message_id, name: message.counterpart.name }) : ''}
      data-testid="efactura-files-drawer"
    >
      {message && <QueryState query={docs}>{(list) => <FileList docs={list} />}</QueryState>}
    </Drawer>
  );
}
