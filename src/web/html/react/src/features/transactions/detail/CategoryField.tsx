import { Anchor, Group, Select } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import type { TransactionCategory } from '@/features/transaction-categories/hooks';
import { categoryOptions } from '../categoryOptions';
import { useSetCategory } from '../hooks';

export function CategoryField({ id, value, categories }: { id: number; value: number | null; categories: TransactionCategory[] }) {
  const { t } = useTranslation('transactions');
  const set = useSetCategory(id);
  const options = categoryOptions(categories);
  // A category deleted since still shows, so that it can be replaced.
  const known = value === null || options.some((o) => o.value === String(value));
  return (
    <Group gap="sm" align="center">
      <Select
        aria-label={t('detail.category')}
        placeholder={t('detail.noCategory')}
        data={known ? options : [...options, { value: String(value), label: t('detail.deletedCategory') }]}
        value={value === null ? null : String(value)}
        onChange={(v) => set.mutate(v === null ? null : Number(v))}
        clearable
        searchable
        disabled={set.isPending}
        w={320}
        nothingFoundMessage={t('detail.noCategories')}
        data-testid="detail-category"
      />
      {categories.length === 0 && (
        <Anchor component={Link} to="/settings/categories" size="sm">
          {t('detail.manageCategories')}
        </Anchor>
      )}
    </Group>
  );
}
