import { Badge, Button, Group, Loader, Progress, Stack, Text } from '@mantine/core';
import { IconAlertCircle, IconCircleCheck } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { formatBytes, formatMonth } from '@/common/helpers/format';
import type { UploadResult } from './types';

export type UploadState =
  | { phase: 'waiting' }
  | { phase: 'sending'; progress: number }
  // All bytes sent; the program is reading the statement.
  | { phase: 'reading' }
  | { phase: 'done'; result: UploadResult }
  | { phase: 'failed'; message: string };

export interface UploadItem {
  key: string;
  name: string;
  size: number;
  format: string;
  accountName: string;
  state: UploadState;
}

function Outcome({ state }: { state: UploadState }) {
  const { t, i18n } = useTranslation('statements');
  switch (state.phase) {
    case 'waiting':
      return <Text size="sm" c="dimmed">{t('upload.waiting')}</Text>;
    case 'sending':
      return (
        <Group gap="xs" wrap="nowrap">
          <Progress value={state.progress * 100} w={160} animated />
          <Text size="sm" c="dimmed">{Math.round(state.progress * 100)}%</Text>
        </Group>
      );
    case 'reading':
      return (
        <Group gap="xs" wrap="nowrap">
          <Loader size="xs" />
          <Text size="sm" c="dimmed">{t('upload.reading')}</Text>
        </Group>
      );
    case 'failed':
      return (
        <Group gap={6} wrap="nowrap" align="flex-start">
          <IconAlertCircle size={18} color="var(--mantine-color-red-7)" style={{ flexShrink: 0 }} />
          <Text size="sm" c="red.8" style={{ whiteSpace: 'pre-line' }}>{state.message}</Text>
        </Group>
      );
    case 'done': {
      const r = state.result;
      const month = formatMonth(r.month_year, i18n.language);
      const imported = typeof r.new_imported === 'number';
      return (
        <Group gap={6} wrap="nowrap" align="flex-start">
          <IconCircleCheck size={18} color="var(--mantine-color-teal-7)" style={{ flexShrink: 0 }} />
          <div>
            <Text size="sm" fw={600}>
              {imported ? t('upload.imported', { count: r.new_imported, month }) : t('upload.archived', { month })}
            </Text>
            {imported && (
              <Text size="xs" c="dimmed">
                {t('upload.details', { parsed: r.total_parsed, duplicates: r.duplicates_skipped, parser: r.parser_used })}
              </Text>
            )}
          </div>
        </Group>
      );
    }
  }
}

// One line per uploaded file: what it is, how far it got, what the program made of it.
export function UploadList({ items, busy, onClear }: { items: UploadItem[]; busy: boolean; onClear: () => void }) {
  const { t } = useTranslation('statements');
  if (items.length === 0) return null;
  return (
    <Stack gap={0} data-testid="upload-list">
      {items.map((item) => (
        <Group
          key={item.key}
          justify="space-between"
          wrap="nowrap"
          py="xs"
          style={{ borderTop: '1px solid var(--mantine-color-gray-2)' }}
          data-testid="upload-item"
          data-filename={item.name}
        >
          <div style={{ minWidth: 0 }}>
            <Group gap="xs" wrap="nowrap">
              <Badge variant="light" color="gray" size="sm">{item.format ? item.format.toUpperCase() : '?'}</Badge>
              <Text size="sm" truncate>{item.name}</Text>
            </Group>
            <Text size="xs" c="dimmed">
              {formatBytes(item.size)} · {item.accountName}
            </Text>
          </div>
          <div data-testid="upload-status" data-phase={item.state.phase}>
            <Outcome state={item.state} />
          </div>
        </Group>
      ))}
      {!busy && (
        <Group justify="flex-end" pt="xs">
          <Button variant="subtle" size="xs" onClick={onClear} data-testid="clear-uploads">
            {t('upload.clear')}
          </Button>
        </Group>
      )}
    </Stack>
  );
}
