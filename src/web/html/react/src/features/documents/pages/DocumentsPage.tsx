import { Button, Group, Select, Text, TextInput } from '@mantine/core';
import { IconSearch } from '@tabler/icons-react';
import { useDeferredValue, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatBytes } from '@/common/helpers/format';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { CATEGORIES, matchesText } from '../categories';
import { DocumentList } from '../DocumentList';
import { type StoredDocument, useDocuments } from '../hooks';

interface Filters {
  category: string | null;
  text: string;
}

function Listing({ documents, filters, onReset }: { documents: StoredDocument[]; filters: Filters; onReset: () => void }) {
  const { t } = useTranslation('documents');
  const text = useDeferredValue(filters.text);
  const shown = useMemo(() => documents.filter((d) => matchesText(d, text)), [documents, text]);
  if (documents.length === 0 && !filters.category) {
    return (
      <EmptyState
        title={t('emptyTitle')}
        text={t('emptyText')}
        action={
          <Button component={Link} to="/bank" variant="light">
            {t('emptyAction')}
          </Button>
        }
      />
    );
  }
  if (shown.length === 0) {
    return (
      <EmptyState
        title={t('noMatchTitle')}
        text={t('noMatchText')}
        action={
          <Button variant="light" onClick={onReset} data-testid="reset-filters">
            {t('resetFilters')}
          </Button>
        }
      />
    );
  }
  const total = shown.reduce((sum, d) => sum + d.file_size, 0);
  return (
    <>
      <Text size="sm" c="dimmed" mb="xs" data-testid="documents-count">
        {t('count', { count: shown.length, size: formatBytes(total) })}
      </Text>
      <DocumentList documents={shown} />
    </>
  );
}

export default function DocumentsPage() {
  const { t } = useTranslation('documents');
  const [filters, setFilters] = usePersistentState<Filters>('documents.filters', { category: null, text: '' });
  const documents = useDocuments(filters.category);
  return (
    <>
      <PageHeader title={t('title')} />
      <Group mb="md" wrap="wrap">
        <Select
          placeholder={t('allCategories')}
          aria-label={t('category')}
          data={CATEGORIES.map((c) => ({ value: c, label: t(`categories.${c}`) }))}
          value={filters.category}
          onChange={(category) => setFilters({ ...filters, category })}
          clearable
          w={240}
          data-testid="documents-category"
        />
        <TextInput
          placeholder={t('textFilter')}
          aria-label={t('textFilter')}
          leftSection={<IconSearch size={16} />}
          value={filters.text}
          onChange={(e) => setFilters({ ...filters, text: e.currentTarget.value })}
          w={320}
          data-testid="documents-text"
        />
      </Group>
      <QueryState query={documents}>
        {(list) => <Listing documents={list} filters={filters} onReset={() => setFilters({ category: null, text: '' })} />}
      </QueryState>
    </>
  );
}
