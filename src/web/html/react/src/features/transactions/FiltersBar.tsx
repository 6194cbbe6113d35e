import { ActionIcon, Group, SegmentedControl, Select, TextInput, Tooltip } from '@mantine/core';
import { IconFilterOff, IconSearch } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import type { CategoryOption } from './categoryOptions';
import { type Direction, hasFilters, NO_CATEGORY, NO_FILTERS, type TransactionFilters } from './filters';

interface Props {
  filters: TransactionFilters;
  onChange: (filters: TransactionFilters) => void;
  categories: CategoryOption[];
  tags: string[];
}

export function FiltersBar({ filters, onChange, categories, tags }: Props) {
  const { t } = useTranslation('transactions');
  const set = (patch: Partial<TransactionFilters>) => onChange({ ...filters, ...patch });
  return (
    <Group mb="sm" gap="sm" align="center">
      <TextInput
        placeholder={t('filters.search')}
        aria-label={t('filters.search')}
        leftSection={<IconSearch size={16} />}
        value={filters.text}
        onChange={(e) => set({ text: e.currentTarget.value })}
        w={260}
        data-testid="filter-text"
      />
      <SegmentedControl
        data={(['all', 'in', 'out'] as Direction[]).map((d) => ({ value: d, label: t(`filters.directions.${d}`) }))}
        value={filters.direction}
        onChange={(v) => set({ direction: v as Direction })}
        data-testid="filter-direction"
      />
      <Select
        placeholder={t('filters.anyCategory')}
        aria-label={t('filters.category')}
        clearable
        searchable
        w={220}
        data={[{ value: NO_CATEGORY, label: t('filters.noCategory') }, ...categories]}
        value={filters.category}
        onChange={(v) => set({ category: v })}
        data-testid="filter-category"
      />
      <Select
        placeholder={t('filters.anyTag')}
        aria-label={t('filters.tag')}
        clearable
        searchable
        w={160}
        data={filters.tag && !tags.includes(filters.tag) ? [...tags, filters.tag] : tags}
        value={filters.tag}
        onChange={(v) => set({ tag: v })}
        data-testid="filter-tag"
      />
      {hasFilters(filters) && (
        <Tooltip label={t('filters.clear')}>
          <ActionIcon variant="subtle" color="gray" aria-label={t('filters.clear')} onClick={() => onChange(NO_FILTERS)} data-testid="filters-clear">
            <IconFilterOff size={18} />
          </ActionIcon>
        </Tooltip>
      )}
    </Group>
  );
}
