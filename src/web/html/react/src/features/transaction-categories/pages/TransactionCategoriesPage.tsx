import { Alert, Button, Divider, Paper, Stack, Text } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { notifySuccess } from '@/common/helpers/notify';
import { CategoryModal } from '../CategoryModal';
import { CategoryRow } from '../CategoryRow';
import { type TransactionCategory, useDeleteCategory, useTransactionCategories } from '../hooks';
import { buildTree } from '../tree';

interface Editing {
  category: TransactionCategory | null;
  parentId?: number | null;
}

export default function TransactionCategoriesPage() {
  const { t } = useTranslation('transactionCategories');
  const categories = useTransactionCategories();
  const remove = useDeleteCategory();
  const [editing, setEditing] = useState<Editing | null>(null);

  const list = categories.data ?? [];
  const tree = buildTree(list);
  const topLevel = tree.groups.map((g) => g.category);
  const childCount = (id: number) => tree.groups.find((g) => g.category.id === id)?.children.length ?? 0;

  const onDelete = async (c: TransactionCategory) => {
    const children = childCount(c.id);
    const text = t(children > 0 ? 'confirmDeleteParent' : 'confirmDelete', { name: c.name, count: children });
    if (await confirmDelete(c.name, text)) remove.mutate(c.id, { onSuccess: () => notifySuccess(t('deleted')) });
  };
  const row = (c: TransactionCategory, level: 0 | 1, children = 0) => (
    <CategoryRow
      key={c.id}
      category={c}
      level={level}
      childCount={children}
      onAddChild={level === 0 ? () => setEditing({ category: null, parentId: c.id }) : undefined}
      onEdit={() => setEditing({ category: c })}
      onDelete={() => void onDelete(c)}
    />
  );
  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setEditing({ category: null })} data-testid="add-category">
      {t('add')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>{add}</PageHeader>
      <QueryState query={categories}>
        {(all) =>
          all.length === 0 ? (
            <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={add} />
          ) : (
            <Stack gap="md" maw={820}>
              <Text c="dimmed" size="sm">
                {t('intro')}
              </Text>
              {tree.groups.length > 0 && (
                <Paper withBorder data-testid="category-list">
                  {tree.groups.map((g, i) => (
                    <div key={g.category.id} data-testid="category-group">
                      {i > 0 && <Divider />}
                      {row(g.category, 0, g.children.length)}
                      {g.children.map((c) => row(c, 1))}
                    </div>
                  ))}
                </Paper>
              )}
              {tree.detached.length > 0 && (
                <Alert color="yellow" title={t('detachedTitle')} data-testid="detached-categories">
                  <Text size="sm" mb="xs">
                    {t('detachedText')}
                  </Text>
                  <Paper withBorder>{tree.detached.map((c) => row(c, 1))}</Paper>
                </Alert>
              )}
            </Stack>
          )
        }
      </QueryState>
      {editing && (
        <CategoryModal
          category={editing.category}
          parentId={editing.parentId}
          topLevel={topLevel}
          hasChildren={editing.category !== null && childCount(editing.category.id) > 0}
          onClose={() => setEditing(null)}
        />
      )}
    </>
  );
}
