import { Group, Paper, Stack, Text } from '@mantine/core';
import { MonthPickerInput } from '@mantine/dates';
import { Dropzone } from '@mantine/dropzone';
import { IconFileUpload, IconUpload } from '@tabler/icons-react';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ApiError, ConnectionLostError } from '@/api/errors';
import { documentFormatFor, previousMonth, uploadOrder } from './files';
import { useUploadStatement } from './hooks';
import type { SlotStatus } from './types';
import { type UploadItem, type UploadState, UploadList } from './UploadList';

function failureText(error: unknown, connectionLost: string): string {
  if (error instanceof ConnectionLostError) return connectionLost;
  if (error instanceof ApiError || error instanceof Error) return error.message;
  return String(error);
}

function toMonth(date: Date | null): string | null {
  return date ? `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}` : null;
}

function fromMonth(month: string): Date {
  const [y, m] = month.split('-').map(Number);
  return new Date(y ?? 2000, (m ?? 1) - 1, 1);
}

interface Props {
  iban: string;
  accountName: string;
  // The account's document slots, to say which files its bank takes.
  slots: SlotStatus[];
  onUploaded: (month: string) => void;
}

// Drop several statement files at once; each is sent in turn, with its progress and then the
// program's answer beside it.
export function UploadPanel({ iban, accountName, slots, onUploaded }: Props) {
  const { t } = useTranslation('statements');
  const upload = useUploadStatement();
  const [month, setMonth] = useState(() => previousMonth(new Date()));
  const [items, setItems] = useState<UploadItem[]>([]);
  const counter = useRef(0);

  const update = (key: string, state: UploadState) =>
    setItems((list) => list.map((i) => (i.key === key ? { ...i, state } : i)));

  const onDrop = async (files: File[]) => {
    const batch = uploadOrder(
      files.map((file) => ({ key: `u${(counter.current += 1)}`, file, format: documentFormatFor(file.name) })),
    );
    setItems((list) => [
      ...batch.map((b) => ({
        key: b.key,
        name: b.file.name,
        size: b.file.size,
        format: b.format,
        accountName,
        state: { phase: 'waiting' } as const,
      })),
      ...list,
    ]);
    // An archive copy dropped with its statement belongs to the statement's month.
    let archiveMonth = month;
    for (const b of batch) {
      update(b.key, { phase: 'sending', progress: 0 });
      try {
        const result = await upload.mutateAsync({
          iban,
          file: b.file,
          format: b.format,
          month: archiveMonth,
          onProgress: (f) => update(b.key, f < 1 ? { phase: 'sending', progress: f } : { phase: 'reading' }),
        });
        update(b.key, { phase: 'done', result });
        if (typeof result.new_imported === 'number' && result.month_year) {
          archiveMonth = result.month_year;
          setMonth(result.month_year);
        }
        if (result.month_year) onUploaded(result.month_year);
      } catch (e) {
        update(b.key, { phase: 'failed', message: failureText(e, t('common:connectionLost')) });
      }
    }
  };

  const busy = items.some((i) => i.state.phase === 'waiting' || i.state.phase === 'sending' || i.state.phase === 'reading');
  const accepted = slots
    .map((s) => `${s.document_format.toUpperCase()} (${s.roles.map((r) => t(`roles.${r}`)).join(', ')})`)
    .join(' · ');

  return (
    <Paper withBorder p="md" mb="lg">
      <Stack gap="sm">
        <Group align="flex-start" justify="space-between" wrap="wrap">
          <Text fw={600} size="lg">{t('upload.title')}</Text>
          <MonthPickerInput
            label={t('upload.archiveMonth')}
            description={t('upload.archiveMonthHint')}
            valueFormat="MMMM YYYY"
            value={fromMonth(month)}
            onChange={(d) => {
              const m = toMonth(d);
              if (m) setMonth(m);
            }}
            maw={320}
            data-testid="archive-month"
          />
        </Group>
        <Dropzone onDrop={(files) => void onDrop(files)} multiple data-testid="statement-dropzone">
          <Group justify="center" gap="lg" mih={110} style={{ pointerEvents: 'none' }}>
            <Dropzone.Accept>
              <IconUpload size={40} stroke={1.5} />
            </Dropzone.Accept>
            <Dropzone.Idle>
              <IconFileUpload size={40} stroke={1.5} />
            </Dropzone.Idle>
            <div>
              <Text size="lg">{t('upload.drop')}</Text>
              <Text size="sm" c="dimmed" mt={4}>
                {accepted ? t('upload.accepted', { formats: accepted }) : t('upload.formats')}
              </Text>
            </div>
          </Group>
        </Dropzone>
        <UploadList items={items} busy={busy} onClear={() => setItems((list) => list.filter((i) => i.state.phase !== 'done' && i.state.phase !== 'failed'))} />
      </Stack>
    </Paper>
  );
}
