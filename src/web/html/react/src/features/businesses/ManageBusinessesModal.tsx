import { ActionIcon, Badge, Button, Group, Modal, Stack, Table, TextInput, Tooltip } from '@mantine/core';
import { useForm } from '@mantine/form';
import { IconCheck, IconPencil, IconTrash, IconX } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { useActiveBusiness, useBusinesses, useCreateBusiness, useDeleteBusiness, useRenameBusiness } from './hooks';

interface Business {
  id: number;
  name: string;
}

function RenameRow({ business, onDone }: { business: Business; onDone: () => void }) {
  const { t } = useTranslation('businesses');
  const rename = useRenameBusiness();
  const form = useForm({ initialValues: { name: business.name } });
  return (
    <form
      onSubmit={form.onSubmit(({ name }) =>
        rename.mutate({ id: business.id, name }, { onSuccess: onDone, onError: (e) => showFormError(form, e) }),
      )}
    >
      <Group gap="xs" wrap="nowrap">
        <TextInput size="xs" aria-label={t('name')} autoFocus {...form.getInputProps('name')} />
        <ActionIcon type="submit" variant="light" loading={rename.isPending} aria-label={t('common:save')}>
          <IconCheck size={16} />
        </ActionIcon>
        <ActionIcon variant="subtle" onClick={onDone} aria-label={t('common:cancel')}>
          <IconX size={16} />
        </ActionIcon>
      </Group>
    </form>
  );
}

export function ManageBusinessesModal({
  opened,
  onClose,
  onSwitch,
}: {
  opened: boolean;
  onClose: () => void;
  onSwitch: (id: number) => void;
}) {
  const { t } = useTranslation('businesses');
  const { data: businesses = [] } = useBusinesses();
  const { data: active } = useActiveBusiness();
  const create = useCreateBusiness();
  const remove = useDeleteBusiness();
  const [editing, setEditing] = useState<number | null>(null);
  const form = useForm({
    initialValues: { name: '' },
    validate: { name: (v) => (v.trim() ? null : t('common:requiredField')) },
  });

  const onDelete = async (b: Business) => {
    if (!(await confirmDelete(b.name, t('deleteWarning', { name: b.name })))) return;
    remove.mutate(b.id, { onSuccess: () => notifySuccess(t('deletedOne', { name: b.name })) });
  };

  return (
    <Modal opened={opened} onClose={onClose} title={t('manage')} size="lg">
      <Stack>
        <Table highlightOnHover>
          <Table.Tbody>
            {(businesses as Business[]).map((b) => (
              <Table.Tr key={b.id}>
                <Table.Td>
                  {editing === b.id ? (
                    <RenameRow business={b} onDone={() => setEditing(null)} />
                  ) : (
                    <Group gap="xs">
                      {b.name}
                      {b.id === active?.id && <Badge size="sm">{t('active')}</Badge>}
                    </Group>
                  )}
                </Table.Td>
                <Table.Td w={200}>
                  <Group gap={4} justify="flex-end" wrap="nowrap">
                    {b.id !== active?.id && (
                      <Button
                        size="xs"
                        variant="light"
                        onClick={() => {
                          onSwitch(b.id);
                          onClose();
                        }}
                      >
                        {t('activate')}
                      </Button>
                    )}
                    <Tooltip label={t('rename')}>
                      <ActionIcon variant="subtle" onClick={() => setEditing(b.id)} aria-label={t('rename')}>
                        <IconPencil size={16} />
                      </ActionIcon>
                    </Tooltip>
                    <Tooltip label={b.id === active?.id ? t('cannotDeleteActive') : t('common:delete')}>
                      <ActionIcon
                        variant="subtle"
                        color="red"
                        disabled={b.id === active?.id}
                        onClick={() => void onDelete(b)}
                        aria-label={t('common:delete')}
                        data-testid={`delete-business-${b.id}`}
                      >
                        <IconTrash size={16} />
                      </ActionIcon>
                    </Tooltip>
                  </Group>
                </Table.Td>
              </Table.Tr>
            ))}
          </Table.Tbody>
        </Table>
        <form
          onSubmit={form.onSubmit(({ name }) =>
            create.mutate(name.trim(), {
              onSuccess: (b) => {
                form.reset();
                notifySuccess(t('created', { name: b?.name ?? name }));
              },
              onError: (e) => showFormError(form, e),
            }),
          )}
        >
          <Group align="flex-end">
            <TextInput
              style={{ flex: 1 }}
              label={t('newBusiness')}
              placeholder={t('newBusinessPlaceholder')}
              data-testid="new-business-name"
              {...form.getInputProps('name')}
            />
            <Button type="submit" loading={create.isPending} data-testid="create-business">
              {t('common:create')}
            </Button>
          </Group>
        </form>
      </Stack>
    </Modal>
  );
}
