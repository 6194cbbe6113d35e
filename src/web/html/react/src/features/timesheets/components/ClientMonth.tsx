import { Badge, Button, Group, Paper, Stack, Text, Tooltip } from '@mantine/core';
import { IconFileTypePdf } from '@tabler/icons-react';
import { useQueryClient } from '@tanstack/react-query';
import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatNumber } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { type Client, useProjects } from '@/features/clients/hooks';
import {
  type TimesheetMonth,
  timesheetKeys,
  timesheetViewUrl,
  useGenerateTimesheet,
  useSetDayHours,
} from '../hooks';
import { type ColumnKey, columnOf, type MonthRef, totals } from '../monthGrid';
import { type GridColumn, MonthGrid } from './MonthGrid';
import { TimesheetPdfModal } from './TimesheetPdfModal';

interface Props {
  client: Client;
  month: MonthRef;
  monthLabel: string;
  data: TimesheetMonth;
}

// One client's month: the grid of hours, its totals, and the month drawn as a PDF.
export function ClientMonth({ client, month, monthLabel, data }: Props) {
  const { t } = useTranslation('timesheets');
  const projects = useProjects(client.id, true);
  const setHours = useSetDayHours();
  const generate = useGenerateTimesheet();
  const qc = useQueryClient();
  const [pdf, setPdf] = useState<number | null>(null);
  // One save at a time per day, each against the day's entry as the program last answered it.
  const queue = useRef(new Map<string, Promise<unknown>>());

  const entries = useMemo(() => data.entries.filter((e) => e.client_id === client.id), [data, client.id]);
  const columns = useMemo((): GridColumn[] => {
    const cols: GridColumn[] = (projects.data ?? [])
      .filter((p) => p.is_active || entries.some((e) => e.project_id === p.id))
      .map((p) => ({ key: p.id, name: p.name }));
    for (const e of entries) {
      if (e.project_id !== null && !cols.some((c) => c.key === e.project_id))
        cols.push({ key: e.project_id, name: e.project_name ?? String(e.project_id) });
    }
    cols.push({ key: 'none', name: t('noProject') });
    return cols;
  }, [projects.data, entries, t]);

  const save = (date: string, column: ColumnKey, hours: number | null) => {
    const run = async () => {
      const latest = qc.getQueryData<TimesheetMonth>(timesheetKeys.month(month.year, month.month));
      const previous = latest?.entries.find((e) => e.client_id === client.id && e.work_date === date) ?? null;
      if (previous && columnOf(previous) !== column) return; // the day belongs to another column
      if (previous === null ? hours === null : previous.hours === hours) return;
      await setHours.mutateAsync({
        clientId: client.id,
        projectId: column === 'none' ? null : column,
        workDate: date,
        hours,
        previous,
      });
    };
    const next = (queue.current.get(date) ?? Promise.resolve()).then(run, run);
    queue.current.set(
      date,
      next.catch(() => undefined),
    );
    return next;
  };

  const onGenerate = () =>
    generate.mutate(
      { clientId: client.id, year: month.year, month: month.month },
      {
        onSuccess: (doc) => {
          notifySuccess(doc.already_exists ? t('alreadyGenerated') : t('generated'));
          setPdf(doc.document_id);
        },
      },
    );

  return (
    <Stack gap="md">
      <Group justify="space-between" align="flex-start" wrap="nowrap">
        <Text size="sm" c="dimmed" maw={720}>
          {t('hint')}
        </Text>
        <Tooltip label={t('noHours')} disabled={entries.length > 0}>
          <Button
            leftSection={<IconFileTypePdf size={16} />}
            onClick={onGenerate}
            loading={generate.isPending}
            disabled={entries.length === 0}
            data-testid="generate-pdf"
          >
            {t('generate')}
          </Button>
        </Tooltip>
      </Group>
      <MonthGrid month={month} columns={columns} entries={entries} onSave={save} />
      <Paper withBorder p="md">
        <Text fw={600} data-testid="client-total">
          {t('clientTotal', { client: client.name, month: monthLabel, hours: formatNumber(totals(entries).total, 0) })}
        </Text>
        {data.client_hours.length > 0 && (
          <Group gap="xs" mt="sm" data-testid="month-clients">
            <Text size="sm" c="dimmed">
              {t('monthByClient')}:
            </Text>
            {data.client_hours.map((c) => (
              <Badge key={c.client_id} variant="outline" color="gray" leftSection={<Swatch color={c.client_color} />}>
                {c.client_name}: {t('hoursShort', { hours: formatNumber(c.total_hours, 0) })}
              </Badge>
            ))}
          </Group>
        )}
      </Paper>
      {pdf !== null && (
        <TimesheetPdfModal
          url={timesheetViewUrl(client.id, month.year, month.month)}
          version={pdf}
          title={t('pdfTitle', { client: client.name, month: monthLabel })}
          onClose={() => setPdf(null)}
        />
      )}
    </Stack>
  );
}

function Swatch({ color }: { color: string }) {
  return <span style={{ display: 'inline-block', width: 10, height: 10, borderRadius: 2, background: color }} />;
}
