import { ActionIcon, Group, MultiSelect, Select, TextInput, Tooltip } from '@mantine/core';
import { IconFilterOff, IconSearch } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { DateField } from '@/common/components/DateField';
import { DIRECTIONS, hasFilters, type ListFilters, NO_FILTERS, SOURCES, TAGS } from './filters';

interface Props {
  filters: ListFilters;
  onChange: (filters: ListFilters) => void;
}

export function ListFiltersBar({ filters, onChange }: Props) {
  const { t } = useTranslation('invoices');
  const set = (patch: Partial<ListFilters>) => onChange({ ...filters, ...patch });
  const tagOptions = TAGS.map((tag) => ({ value: tag, label: t(`list.tags.${tag}`) }));
  return (
    <Group mb="md" align="flex-end" gap="sm">
      <Select
        label={t('list.filters.direction')}
        placeholder={t('list.filters.all')}
        clearable
        w={180}
        data={DIRECTIONS.map((d) => ({ value: d, label: t(`list.directions.${d}`) }))}
        value={filters.direction}
        onChange={(v) => set({ direction: v })}
        data-testid="filter-direction"
      />
      <Select
        label={t('list.filters.source')}
        placeholder={t('list.filters.all')}
        clearable
        w={165}
        data={SOURCES.map((s) => ({ value: s, label: t(`list.sources.${s}`) }))}
        value={filters.source}
        onChange={(v) => set({ source: v })}
        data-testid="filter-source"
      />
      <DateField
        label={t('list.filters.dateFrom')}
        w={125}
        value={filters.dateFrom}
        onChange={(v) => set({ dateFrom: v })}
        data-testid="filter-date-from"
      />
      <DateField
        label={t('list.filters.dateTo')}
        w={125}
        value={filters.dateTo}
        onChange={(v) => set({ dateTo: v })}
        data-testid="filter-date-to"
      />
      <MultiSelect
        label={t('list.filters.tags')}
        placeholder={filters.tags.length ? undefined : t('list.filters.anyTag')}
        w={180}
        data={tagOptions}
        value={filters.tags}
        onChange={(v) => set({ tags: v })}
        data-testid="filter-tags"
      />
      <MultiSelect
        label={t('list.filters.excludingTags')}
        placeholder={filters.excludingTags.length ? undefined : t('list.filters.noTag')}
        w={180}
        data={tagOptions}
        value={filters.excludingTags}
        onChange={(v) => set({ excludingTags: v })}
        data-testid="filter-excluding-tags"
      />
      {hasFilters(filters) && (
        <Tooltip label={t('list.filters.reset')}>
          <ActionIcon
            variant="subtle"
            size="input-sm"
            aria-label={t('list.filters.reset')}
            onClick={() => onChange({ ...NO_FILTERS, pageSize: filters.pageSize })}
            data-testid="filters-reset"
          >
            <IconFilterOff size={18} />
          </ActionIcon>
        </Tooltip>
      )}
    </Group>
  );
}

// The program has no text search: this narrows the rows of the page in hand.
export function PageSearch({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const { t } = useTranslation('invoices');
  return (
    <TextInput
      aria-label={t('list.filters.search')}
      placeholder={t('list.filters.searchHint')}
      leftSection={<IconSearch size={16} />}
      w={300}
      value={value}
      onChange={(e) => onChange(e.currentTarget.value)}
      data-testid="invoices-search"
    />
  );
}
