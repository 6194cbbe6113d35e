import { ActionIcon, Badge, ColorSwatch, Group, Text } from '@mantine/core';
import { IconPencil, IconPlus, IconTrash } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import type { TransactionCategory } from './hooks';

// One category on the page; subcategories are indented beneath their parent.
export function CategoryRow({
  category,
  level,
  childCount = 0,
  onAddChild,
  onEdit,
  onDelete,
}: {
  category: TransactionCategory;
  level: 0 | 1;
  childCount?: number;
  onAddChild?: () => void;
  onEdit: () => void;
  onDelete: () => void;
}) {
  const { t } = useTranslation('transactionCategories');
  return (
    <Group
      justify="space-between"
      wrap="nowrap"
      py={8}
      pl={level === 0 ? 'sm' : 44}
      pr="sm"
      data-testid={level === 0 ? 'category-row' : 'subcategory-row'}
      data-category-id={category.id}
    >
      <Group gap="sm" wrap="nowrap" miw={0}>
        <ColorSwatch color={category.color} size={level === 0 ? 18 : 14} withShadow={false} />
        <div style={{ minWidth: 0 }}>
          <Group gap={6} wrap="nowrap">
            <Text fw={level === 0 ? 600 : 400} truncate>
              {category.name}
            </Text>
            {level === 0 && childCount > 0 && (
              <Badge size="sm" variant="light" color="gray" tt="none">
                {t('subcategoryCount', { count: childCount })}
              </Badge>
            )}
          </Group>
          {category.description && (
            <Text size="sm" c="dimmed" truncate>
              {category.description}
            </Text>
          )}
        </div>
      </Group>
      <Group gap={4} wrap="nowrap">
        {onAddChild && (
          <ActionIcon variant="subtle" aria-label={t('addChild')} title={t('addChild')} onClick={onAddChild}>
            <IconPlus size={16} />
          </ActionIcon>
        )}
        <ActionIcon variant="subtle" aria-label={t('common:edit')} title={t('common:edit')} onClick={onEdit}>
          <IconPencil size={16} />
        </ActionIcon>
        <ActionIcon variant="subtle" color="red" aria-label={t('common:delete')} title={t('common:delete')} onClick={onDelete}>
          <IconTrash size={16} />
        </ActionIcon>
      </Group>
    </Group>
  );
}
