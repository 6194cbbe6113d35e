import { ActionIcon, Alert, Badge, Button, Group, Table, Tooltip } from '@mantine/core';
import { IconPencil, IconPlus, IconStar, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useSearchParams } from 'react-router-dom';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { notifySuccess } from '@/common/helpers/notify';
import { BankAccountModal } from '../BankAccountForm';
import { type BankAccount, useBankAccounts, useDeleteBankAccount, useSetDefaultBankAccount } from '../hooks';

export default function BankAccountsPage() {
  const { t } = useTranslation('bankAccounts');
  const [params] = useSearchParams();
  const accounts = useBankAccounts();
  const remove = useDeleteBankAccount();
  const setDefault = useSetDefaultBankAccount();
  const [editing, setEditing] = useState<{ account: BankAccount | null } | null>(null);

  const onDelete = async (a: BankAccount) => {
    if (await confirmDelete(`${a.account_name} (${a.iban})`)) remove.mutate(a.iban, { onSuccess: () => notifySuccess(t('deleted')) });
  };

  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ account: null })} data-testid="add-account">
      {t('add')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>{add}</PageHeader>
      {params.get('setup') && (
        <Alert color="teal" mb="md" data-testid="setup-bank">
          {t('setupHint')}{' '}
          <Link to="/clients">{t('setupNext')}</Link>
        </Alert>
      )}
      <QueryState query={accounts}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={add} />
          ) : (
            <Table striped highlightOnHover data-testid="accounts-table">
              <Table.Thead>
                <Table.Tr>
                  <Table.Th>{t('fields.account_name')}</Table.Th>
                  <Table.Th>{t('fields.bank_name')}</Table.Th>
                  <Table.Th>{t('fields.iban')}</Table.Th>
                  <Table.Th>{t('fields.currency')}</Table.Th>
                  <Table.Th />
                </Table.Tr>
              </Table.Thead>
              <Table.Tbody>
                {list.map((a) => (
                  <Table.Tr key={a.iban}>
                    <Table.Td>
                      <Group gap="xs">
                        {a.account_name}
                        {a.is_default && <Badge size="sm">{t('default')}</Badge>}
                      </Group>
                    </Table.Td>
                    <Table.Td>{a.bank_name} <Badge variant="light" color="gray" size="sm">{a.bank_type}</Badge></Table.Td>
                    <Table.Td ff="monospace">{a.iban}</Table.Td>
                    <Table.Td>{a.currency}</Table.Td>
                    <Table.Td>
                      <Group gap={4} justify="flex-end" wrap="nowrap">
                        {!a.is_default && (
                          <Tooltip label={t('makeDefault')}>
                            <ActionIcon variant="subtle" aria-label={t('makeDefault')} onClick={() => setDefault.mutate(a.iban)}>
                              <IconStar size={16} />
                            </ActionIcon>
                          </Tooltip>
                        )}
                        <ActionIcon variant="subtle" aria-label={t('common:edit')} onClick={() => setEditing({ account: a })}>
                          <IconPencil size={16} />
                        </ActionIcon>
                        <ActionIcon variant="subtle" color="red" aria-label={t('common:delete')} onClick={() => void onDelete(a)}>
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
      {editing && <BankAccountModal account={editing.account} opened onClose={() => setEditing(null)} />}
    </>
  );
}
