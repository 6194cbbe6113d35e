import { ActionIcon, Badge, Button, Group, Switch, Table } from '@mantine/core';
import { IconPencil, IconPlus, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { notifySuccess } from '@/common/helpers/notify';
import { type InvoiceSeries, useDeleteSeries, useInvoiceSeries } from '../hooks';
import { previewNumber, SeriesModal } from '../SeriesModal';

export default function SeriesPage() {
  const { t } = useTranslation('series');
  const [showInactive, setShowInactive] = useState(false);
  const series = useInvoiceSeries(!showInactive);
  const remove = useDeleteSeries();
  const [editing, setEditing] = useState<{ series: InvoiceSeries | null } | null>(null);

  const onDelete = async (s: InvoiceSeries) => {
    if (await confirmDelete(s.name)) remove.mutate(s.id, { onSuccess: () => notifySuccess(t('deleted')) });
  };
  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ series: null })} data-testid="add-series">
      {t('add')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>
        <Switch label={t('showInactive')} checked={showInactive} onChange={(e) => setShowInactive(e.currentTarget.checked)} />
        {add}
      </PageHeader>
      <QueryState query={series}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={add} />
          ) : (
            <Table striped highlightOnHover data-testid="series-table">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('fields.name')}</Table.Th>
                  <Table.Th>{t('nextNumber')}</Table.Th>
                  <Table.Th>{t('fields.description')}</Table.Th>
                  <Table.Th />
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((s) => (
                  <Table.Tr key={s.id} opacity={s.is_active ? 1 : 0.55}>
                    <Table.Td>
                      <Group gap="xs">
                        {s.name}
                        {s.is_default && <Badge size="sm">{t('default')}</Badge>}
                        {!s.is_active && <Badge size="sm" color="gray">{t('inactive')}</Badge>}
                      </Group>
                    </Table.Td>
                    <Table.Td ff="monospace">{previewNumber({ ...s, counter: s.counter })}</Table.Td>
                    <Table.Td>{s.description}</Table.Td>
                    <Table.Td>
                      <Group gap={4} justify="flex-end" wrap="nowrap">
                        <ActionIcon variant="subtle" aria-label={t('common:edit')} onClick={() => setEditing({ series: s })}>
                          <IconPencil size={16} />
                        </ActionIcon>
                        {s.is_active && (
                          <ActionIcon variant="subtle" color="red" aria-label={t('common:delete')} onClick={() => void onDelete(s)}>
                            <IconTrash size={16} />
                          </ActionIcon>
                        )}
                      </Group>
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          )
        }
      </QueryState>
      {editing && <SeriesModal series={editing.series} onClose={() => setEditing(null)} />}
    </>
  );
}
