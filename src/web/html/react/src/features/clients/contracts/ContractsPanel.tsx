import { ActionIcon, Badge, Button, Group, Table, Text, Tooltip } from '@mantine/core';
import { IconPaperclip, IconPencil, IconPlus, IconTrash } from '@tabler/icons-react';
import { Fragment, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { toIsoDay } from '@/common/helpers/parse';
import { DocumentsPanel } from '../documents/DocumentsPanel';
import { type Client, type Contract, useContracts, useDeleteContract } from '../hooks';
import { ContractModal } from './ContractModal';
import { type PeriodState, periodState } from './period';

const STATE_COLOR: Record<PeriodState, string> = { current: 'teal', upcoming: 'blue', ended: 'gray', inactive: 'gray' };

export function ContractsPanel({ client }: { client: Client }) {
  const { t } = useTranslation('clients');
  const contracts = useContracts(client.id);
  const remove = useDeleteContract(client.id);
  const [editing, setEditing] = useState<{ contract: Contract | null } | null>(null);
  const [openDocs, setOpenDocs] = useState<number | null>(null);
  const today = toIsoDay(new Date());

  const onDelete = async (c: Contract) => {
    if (await confirmDelete(c.name, t('contracts.deleteText', { name: c.name })))
      remove.mutate(c.id, { onSuccess: () => notifySuccess(t('contracts.deleted')) });
  };
  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ contract: null })} data-testid="add-contract">
      {t('contracts.add')}
    </Button>
  );

  return (
    <>
      <QueryState query={contracts}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState title={t('contracts.emptyTitle')} text={t('contracts.emptyText')} action={add} />
          ) : (
            <>
              <Group justify="space-between" mb="sm">
                <Text size="sm" c="dimmed">
                  {t('contracts.activeRule')}
                </Text>
                {add}
              </Group>
              <Table highlightOnHover data-testid="contracts-table">
                <Table.Thead>
                  <Table.Tr>
                    <Table.Th>{t('contracts.fields.name')}</Table.Th>
                    <Table.Th>{t('contracts.period')}</Table.Th>
                    <Table.Th>{t('contracts.fields.hourly_rate')}</Table.Th>
                    <Table.Th>{t('contracts.paymentTerm')}</Table.Th>
                    <Table.Th>{t('contracts.fields.status')}</Table.Th>
                    <Table.Th />
                  </Table.Tr>
                </Table.Thead>
                <Table.Tbody>
                  {list.map((c) => {
                    const state = periodState(c, today);
                    return (
                      <Fragment key={c.id}>
                        <Table.Tr data-testid="contract-row">
                          <Table.Td>
                            <Text size="sm" fw={500}>{c.name}</Text>
                            {c.description && <Text size="xs" c="dimmed">{c.description}</Text>}
                          </Table.Td>
                          <Table.Td data-testid="contract-period">
                            {c.end_date
                              ? `${formatDate(c.start_date)} – ${formatDate(c.end_date)}`
                              : t('contracts.openEnded', { start: formatDate(c.start_date) })}
                          </Table.Td>
                          <Table.Td>{t('contracts.perHour', { amount: formatMoney(c.hourly_rate, c.currency) })}</Table.Td>
                          <Table.Td>{t('contracts.days', { count: c.payment_due_days })}</Table.Td>
                          <Table.Td>
                            <Badge color={STATE_COLOR[state]} variant="light">
                              {t(`contracts.state.${state}`)}
                            </Badge>
                          </Table.Td>
                          <Table.Td>
                            <Group gap={4} justify="flex-end" wrap="nowrap">
                              <Tooltip label={t('contracts.documents')}>
                                <ActionIcon
                                  variant={openDocs === c.id ? 'light' : 'subtle'}
                                  aria-label={t('contracts.documents')}
                                  aria-expanded={openDocs === c.id}
                                  onClick={() => setOpenDocs(openDocs === c.id ? null : c.id)}
                                  data-testid="contract-documents"
                                >
                                  <IconPaperclip size={16} />
                                </ActionIcon>
                              </Tooltip>
                              <ActionIcon
                                variant="subtle"
                                aria-label={t('common:edit')}
                                onClick={() => setEditing({ contract: c })}
                                data-testid="contract-edit"
                              >
                                <IconPencil size={16} />
                              </ActionIcon>
                              <ActionIcon
                                variant="subtle"
                                color="red"
                                aria-label={t('common:delete')}
                                onClick={() => void onDelete(c)}
                                data-testid="contract-delete"
                              >
                                <IconTrash size={16} />
                              </ActionIcon>
                            </Group>
                          </Table.Td>
                        </Table.Tr>
                        {openDocs === c.id && (
                          <Table.Tr>
                            <Table.Td colSpan={6} bg="gray.0">
                              <Text size="sm" fw={600} mb="xs">
                                {t('contracts.documentsOf', { name: c.name })}
                              </Text>
                              <DocumentsPanel owner={{ clientId: client.id, contractId: c.id }} compact />
                            </Table.Td>
                          </Table.Tr>
                        )}
                      </Fragment>
                    );
                  })}
                </Table.Tbody>
              </Table>
            </>
          )
        }
      </QueryState>
      {editing && <ContractModal client={client} contract={editing.contract} onClose={() => setEditing(null)} />}
    </>
  );
}
