import { Button, Group, SegmentedControl, Text, TextInput } from '@mantine/core';
import { IconPlus, IconSearch } from '@tabler/icons-react';
import { useDeferredValue, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { filterClients, searchText } from '../clientSearch';
import { type Client, useClients } from '../hooks';
import { ClientList } from '../list/ClientList';
import { NewClientModal } from '../list/NewClientModal';

type Shown = 'all' | 'active' | 'inactive';
const ACTIVE_OF: Record<Shown, boolean | null> = { all: null, active: true, inactive: false };

export default function ClientsPage() {
  const { t } = useTranslation('clients');
  const [filters, setFilters] = usePersistentState<{ shown: Shown }>('clients.filters', { shown: 'all' });
  const shown = ACTIVE_OF[filters.shown] === undefined ? 'all' : filters.shown;
  const clients = useClients(ACTIVE_OF[shown]);
  const [query, setQuery] = useState('');
  const [creating, setCreating] = useState(false);

  const add = (
    <Button leftSection={<IconPlus size={16} />} onClick={() => setCreating(true)} data-testid="add-client">
      {t('add')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>{add}</PageHeader>
      <Group mb="sm" gap="sm" wrap="wrap">
        <TextInput
          placeholder={t('searchPlaceholder')}
          aria-label={t('common:search')}
          leftSection={<IconSearch size={16} />}
          value={query}
          onChange={(e) => setQuery(e.currentTarget.value)}
          w={{ base: '100%', sm: 360 }}
          data-testid="client-search"
        />
        <SegmentedControl
          value={shown}
          onChange={(v) => setFilters({ shown: v as Shown })}
          data={[
            { value: 'all', label: t('filter.all') },
            { value: 'active', label: t('filter.active') },
            { value: 'inactive', label: t('filter.inactive') },
          ]}
          data-testid="client-filter"
        />
      </Group>
      <QueryState query={clients}>
        {(list) =>
          list.length === 0 && shown === 'all' ? (
            <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={add} />
          ) : (
            <FilteredClients
              clients={list}
              query={query}
              onShowAll={() => {
                setQuery('');
                setFilters({ shown: 'all' });
              }}
            />
          )
        }
      </QueryState>
      {creating && <NewClientModal onClose={() => setCreating(false)} />}
    </>
  );
}

function FilteredClients({ clients, query, onShowAll }: { clients: Client[]; query: string; onShowAll: () => void }) {
  const { t } = useTranslation('clients');
  // Typing stays responsive: the list catches up with the box a moment later if it must.
  const deferred = useDeferredValue(query);
  const haystacks = useMemo(() => clients.map(searchText), [clients]);
  const found = useMemo(() => filterClients(clients, haystacks, deferred), [clients, haystacks, deferred]);

  if (found.length === 0) {
    return (
      <EmptyState
        title={t('noMatchTitle')}
        text={t('noMatchText')}
        action={
          <Button variant="light" onClick={onShowAll}>
            {t('showAll')}
          </Button>
        }
      />
    );
  }
  return (
    <>
      <ClientList clients={found} />
      <Text size="xs" c="dimmed" mt={6} data-testid="client-count">
        {t('count', { shown: found.length, total: clients.length })}
      </Text>
    </>
  );
}
