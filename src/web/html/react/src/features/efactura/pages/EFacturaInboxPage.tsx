import { Badge, Stack, Table, Text } from '@mantine/core';
import { type KeyboardEvent } from 'react';
import { useSearchParams } from 'react-router-dom';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDateTime } from '@/common/helpers/format';
import { type EFacturaMessage, useEFacturaMessages, useLastSync } from '../hooks';
import { STATUS_COLORS, typeKey } from '../messageLabels';
import { MessageFilesDrawer } from '../MessageFiles';
import { SyncPanel } from '../SyncPanel';

function MessageRow({ message, onOpen }: { message: EFacturaMessage; onOpen: () => void }) {
  const { t } = useTranslation('efactura');
  const key = typeKey(message.message_type);
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      onOpen();
    }
  };
  return (
    <Table.Tr
      data-testid="efactura-message"
      data-message-id={message.message_id}
      onClick={onOpen}
      onKeyDown={onKeyDown}
      tabIndex={0}
      title={t('files.open')}
      style={{ cursor: 'pointer' }}
    >
      <Table.Td>{formatDateTime(message.creation_date)}</Table.Td>
      <Table.Td>{key ? t(`types.${key}`) : message.message_type}</Table.Td>
      <Table.Td>
        <Stack gap={0}>
          <Text size="sm">{message.counterpart.name}</Text>
          {message.counterpart.name !== `CIF ${message.counterpart.cui}` && (
            <Text size="xs" c="dimmed">
              {t('cui', { cui: message.counterpart.cui })}
            </Text>
          )}
        </Stack>
      </Table.Td>
      <Table.Td>
        <Badge color={STATUS_COLORS[message.status] ?? 'gray'} variant="light">
          {t(`statuses.${message.status}`, { defaultValue: message.status })}
        </Badge>
      </Table.Td>
    </Table.Tr>
  );
}

function LastSync() {
  const { t } = useTranslation('efactura');
  const lastSync = useLastSync();
  const at = lastSync.data?.last_efactura_sync;
  return (
    <Text size="sm" c="dimmed" data-testid="efactura-last-sync">
      {at ? t('lastSync', { date: formatDateTime(at) }) : t('neverSynced')}
    </Text>
  );
}

export default function EFacturaInboxPage() {
  const { t } = useTranslation('efactura');
  const messages = useEFacturaMessages();
  // The open message lives in the address, so other screens can link straight to its files.
  const [params, setParams] = useSearchParams();
  const openedId = params.get('message');
  const opened = messages.data?.messages.find((m) => m.message_id === openedId) ?? null;
  const setOpened = (m: EFacturaMessage | null) => setParams(m ? { message: m.message_id } : {}, { replace: true });
  return (
    <>
      <PageHeader title={t('title')}>
        <LastSync />
      </PageHeader>
      <SyncPanel />
      <QueryState query={messages}>
        {({ messages: list }) =>
          list.length === 0 ? (
            <EmptyState title={t('emptyTitle')} text={t('emptyText')} />
          ) : (
            <Table highlightOnHover data-testid="efactura-messages">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('columns.date')}</Table.Th>
                  <Table.Th>{t('columns.type')}</Table.Th>
                  <Table.Th>{t('columns.counterpart')}</Table.Th>
                  <Table.Th>{t('columns.status')}</Table.Th>
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((m) => (
                  <MessageRow key={m.request_id} message={m} onOpen={() => setOpened(m)} />
                ))}
              </Table.Tbody>
            </Table>
          )
        }
      </QueryState>
      <MessageFilesDrawer message={opened} onClose={() => setOpened(null)} />
    </>
  );
}
