import { Alert, Button, Card, FileButton, Group, List, Progress, Stack, Text, Title } from '@mantine/core';
import { modals } from '@mantine/modals';
import { IconDownload, IconUpload } from '@tabler/icons-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDateTime } from '@/common/helpers/format';
import { BACKUP_EXPORT_URL, type RestoreResult, useBackupStatus, useRestoreBackup } from '../hooks';

// The longest wait for a download's recorded time before the page stops looking.
const POLL_LIMIT_MS = 10 * 60 * 1000;

function useConfirmRestore() {
  const { t } = useTranslation('backup');
  return (file: File) =>
    new Promise<boolean>((resolve) => {
      modals.openConfirmModal({
        title: t('confirmTitle'),
        children: (
          <Stack gap="xs">
            <Text>{t('confirmText', { name: file.name })}</Text>
            <List size="sm">
              <List.Item>{t('confirmBusinesses')}</List.Item>
              <List.Item>{t('confirmDocuments')}</List.Item>
              <List.Item>{t('confirmSettings')}</List.Item>
            </List>
            <Text size="sm" c="dimmed">
              {t('confirmHint')}
            </Text>
          </Stack>
        ),
        labels: { confirm: t('confirmRestore'), cancel: t('cancel') },
        confirmProps: { color: 'red', 'data-testid': 'confirm-restore' },
        onConfirm: () => resolve(true),
        onCancel: () => resolve(false),
        onClose: () => resolve(false),
      });
    });
}

export default function BackupPage() {
  const { t } = useTranslation('backup');
  const [waitingFrom, setWaitingFrom] = useState<{ at: number; last: string | null } | null>(null);
  const status = useBackupStatus(waitingFrom !== null);
  const restore = useRestoreBackup();
  const confirm = useConfirmRestore();
  const [progress, setProgress] = useState<number | null>(null);
  const [result, setResult] = useState<RestoreResult | null>(null);
  const resetFile = useRef<() => void>(null);

  const last = status.data?.last_backup ?? null;
  useEffect(() => {
    if (!waitingFrom) return;
    if (last !== waitingFrom.last || Date.now() - waitingFrom.at > POLL_LIMIT_MS) setWaitingFrom(null);
  }, [last, waitingFrom]);

  const pick = async (file: File | null) => {
    resetFile.current?.();
    if (!file || !(await confirm(file))) return;
    setResult(null);
    setProgress(0);
    try {
      setResult(await restore.mutateAsync({ file, onProgress: setProgress }));
    } finally {
      setProgress(null);
    }
  };

  return (
    <>
      <PageHeader title={t('title')} />
      <Stack maw={640}>
        <Card withBorder>
          <Stack gap="sm">
            <Title order={4}>{t('exportTitle')}</Title>
            <Text size="sm">{t('exportText')}</Text>
            <QueryState query={status}>
              {(s) => (
                <Text size="sm" data-testid="last-backup">
                  {s.last_backup ? t('lastBackup', { time: formatDateTime(s.last_backup) }) : t('neverBackedUp')}
                </Text>
              )}
            </QueryState>
            {/* A plain form post: the browser saves the archive as it arrives. */}
            <form method="post" action={BACKUP_EXPORT_URL} onSubmit={() => setWaitingFrom({ at: Date.now(), last })}>
              <Button type="submit" leftSection={<IconDownload size={16} />} data-testid="backup-download">
                {t('download')}
              </Button>
            </form>
          </Stack>
        </Card>

        <Card withBorder>
          <Stack gap="sm">
            <Title order={4}>{t('restoreTitle')}</Title>
            <Text size="sm">{t('restoreText')}</Text>
            <Group>
              <FileButton onChange={(f) => void pick(f)} accept=".zip,application/zip" resetRef={resetFile}>
                {(props) => (
                  <Button
                    {...props}
                    variant="light"
                    color="red"
                    leftSection={<IconUpload size={16} />}
                    loading={restore.isPending}
                    data-testid="backup-restore"
                  >
                    {t('restore')}
                  </Button>
                )}
              </FileButton>
            </Group>
            {progress !== null && (
              <Stack gap={4} data-testid="restore-progress">
                <Text size="sm">{progress < 1 ? t('uploading') : t('restoring')}</Text>
                <Progress value={progress * 100} animated={progress >= 1} />
              </Stack>
            )}
            {result && (
              <Alert color="teal" title={t('restoredTitle')} data-testid="restore-result">
                {t('restoredText', { count: result.businesses.length })}
                <List size="sm" mt="xs">
                  {result.businesses.map((name, i) => (
                    <List.Item key={i}>{name}</List.Item>
                  ))}
                </List>
              </Alert>
            )}
          </Stack>
        </Card>
      </Stack>
    </>
  );
}
