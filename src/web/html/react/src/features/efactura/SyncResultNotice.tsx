import { Alert, Group, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { ConnectionLostError } from '@/api/errors';
import { formatNumber } from '@/common/helpers/format';
import type { SyncResult } from './hooks';

const COUNTS = ['total_fetched', 'new_messages', 'updated_messages', 'errors'] as const;

// What the last synchronisation did: its counts, a warning when some messages failed, or why it
// failed as a whole.
export function SyncResultNotice({ result, error, onClose }: { result?: SyncResult; error: unknown; onClose: () => void }) {
  const { t } = useTranslation('efactura');
  if (error) {
    const message =
      error instanceof ConnectionLostError ? t('common:connectionLost') : error instanceof Error ? error.message : String(error);
    return (
      <Alert color="red" title={t('sync.failed')} withCloseButton onClose={onClose} mb="md" data-testid="efactura-sync-failed">
        <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
          {message}
        </Text>
      </Alert>
    );
  }
  if (!result) return null;
  const warn = result.errors > 0;
  return (
    <Alert
      color={warn ? 'yellow' : 'teal'}
      title={warn ? t('sync.doneWithErrors') : t('sync.done')}
      withCloseButton
      onClose={onClose}
      mb="md"
      data-testid="efactura-sync-result"
      data-warning={warn ? 'true' : 'false'}
    >
      <Group gap="lg">
        {COUNTS.map((key) => (
          <Text size="sm" key={key} data-testid={`efactura-sync-${key}`}>
            {t(`sync.counts.${key}`)}: <b>{formatNumber(result[key], 0)}</b>
          </Text>
        ))}
      </Group>
    </Alert>
  );
}
