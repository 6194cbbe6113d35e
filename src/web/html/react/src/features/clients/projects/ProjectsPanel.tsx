import { ActionIcon, Badge, Button, Group, Switch, Table, Text } from '@mantine/core';
import { IconPencil, IconPlus, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { formatMoney } from '@/common/helpers/format';
import { notifySuccess } from '@/common/helpers/notify';
import { type Client, type Project, useDeleteProject, useProjects } from '../hooks';
import { ProjectModal } from './ProjectModal';

export function ProjectsPanel({ client }: { client: Client }) {
  const { t } = useTranslation('clients');
  const [showInactive, setShowInactive] = useState(false);
  const projects = useProjects(client.id, showInactive);
  const remove = useDeleteProject(client.id);
  const [editing, setEditing] = useState<{ project: Project | null } | null>(null);

  const onDelete = async (p: Project) => {
    if (await confirmDelete(p.name, t('projects.deleteText', { name: p.name })))
      remove.mutate(p.id, { onSuccess: () => notifySuccess(t('projects.deleted')) });
  };
  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ project: null })} data-testid="add-project">
      {t('projects.add')}
    </Button>
  );

  return (
    <>
      <Group justify="space-between" mb="sm">
        <Switch
          label={t('projects.showInactive')}
          checked={showInactive}
          onChange={(e) => setShowInactive(e.currentTarget.checked)}
        />
        {add}
      </Group>
      <QueryState query={projects}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState title={t('projects.emptyTitle')} text={t('projects.emptyText')} />
          ) : (
            <Table highlightOnHover data-testid="projects-table">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('projects.fields.name')}</Table.Th>
                  <Table.Th>{t('projects.fields.description')}</Table.Th>
                  <Table.Th>{t('projects.rate')}</Table.Th>
                  <Table.Th />
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((p) => (
                  <Table.Tr key={p.id} opacity={p.is_active ? 1 : 0.6} data-testid="project-row">
                    <Table.Td>
                      <Group gap="xs">
                        <Text size="sm" fw={500}>{p.name}</Text>
                        {!p.is_active && <Badge size="sm" color="gray">{t('inactive')}</Badge>}
                      </Group>
                    </Table.Td>
                    <Table.Td>{p.description}</Table.Td>
                    <Table.Td>
                      {p.hourly_rate_override === null || p.hourly_rate_override === undefined ? (
                        <Text size="sm" c="dimmed">{t('projects.clientRate')}</Text>
                      ) : (
                        t('contracts.perHour', { amount: formatMoney(p.hourly_rate_override, client.currency) })
                      )}
                    </Table.Td>
                    <Table.Td>
                      <Group gap={4} justify="flex-end" wrap="nowrap">
                        <ActionIcon variant="subtle" aria-label={t('common:edit')} onClick={() => setEditing({ project: p })} data-testid="project-edit">
                          <IconPencil size={16} />
                        </ActionIcon>
                        <ActionIcon variant="subtle" color="red" aria-label={t('common:delete')} onClick={() => void onDelete(p)} data-testid="project-delete">
                          <IconTrash size={16} />
                        </ActionIcon>
                      </Group>
                    </Table.Td>
                  </Table.Tr>
                ))}
              </Table.Tbody>
            </Table>
          )
        }
      </QueryState>
      {editing && <ProjectModal client={client} project={editing.project} onClose={() => setEditing(null)} />}
    </>
  );
}
