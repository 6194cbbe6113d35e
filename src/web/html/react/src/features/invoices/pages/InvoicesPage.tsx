import { Button, Group, Select, Text, TextInput } from '@mantine/core';
import { IconPlus, IconSearch } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useSearchParams } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { useClients } from '@/features/clients/hooks';
import { ClientInvoiceList } from '../components/ClientInvoiceList';
import { useClientInvoices } from '../hooks';

interface Filters {
  clientId: number | null;
}

export default function InvoicesPage() {
  const { t } = useTranslation('invoices');
  const [params, setParams] = useSearchParams();
  const [filters, setFilters] = usePersistentState<Filters>('invoices.filters', { clientId: null });
  const [search, setSearch] = useState('');
  const clients = useClients(null);

  // A link may name the client (?client=12); it becomes the remembered choice.
  const param = params.get('client');
  const fromUrl = param && /^\d+$/.test(param) ? Number(param) : null;
  useEffect(() => {
    if (fromUrl !== null && fromUrl !== filters.clientId) setFilters({ ...filters, clientId: fromUrl });
  }, [fromUrl, filters, setFilters]);

  const wanted = fromUrl ?? filters.clientId;
  // A remembered client that has since been deleted is no choice at all.
  const clientId = clients.data && !clients.data.some((c) => c.id === wanted) ? null : wanted;
  const invoices = useClientInvoices(clientId);

  const choose = (id: string | null) => {
    setFilters({ ...filters, clientId: id ? Number(id) : null });
    setParams(id ? { client: id } : {}, { replace: true });
    setSearch('');
  };

  const newInvoice = (
    <Button
      component={Link}
      to={clientId !== null ? `/invoices/new?client=${clientId}` : '/invoices/new'}
      leftSection={<IconPlus size={16} />}
      data-testid="new-invoice"
    >
      {t('newInvoice')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>
        {clients.data && clients.data.length > 0 && newInvoice}
      </PageHeader>
      <QueryState query={clients}>
        {(list) =>
          list.length === 0 ? (
            <EmptyState
              title={t('noClientsTitle')}
              text={t('noClientsText')}
              action={
                <Button component={Link} to="/clients" data-testid="go-to-clients">
                  {t('goToClients')}
                </Button>
              }
            />
          ) : (
            <>
              <Group mb="md" align="flex-end">
                <Select
                  label={t('client')}
                  placeholder={t('chooseClient')}
                  searchable
                  w={360}
                  data={[...list]
                    .sort((a, b) => a.name.localeCompare(b.name, 'ro'))
                    .map((c) => ({ value: String(c.id), label: c.name }))}
                  value={clientId !== null ? String(clientId) : null}
                  onChange={choose}
                  data-testid="invoices-client"
                />
                {clientId !== null && (invoices.data?.length ?? 0) > 0 && (
                  <TextInput
                    label={t('filterNumber')}
                    leftSection={<IconSearch size={16} />}
                    value={search}
                    onChange={(e) => setSearch(e.currentTarget.value)}
                    data-testid="invoices-search"
                  />
                )}
              </Group>
              {clientId === null ? (
                <EmptyState title={t('pickClientTitle')} text={t('pickClientText')} />
              ) : (
                <QueryState query={invoices}>
                  {(rows) => {
                    if (rows.length === 0)
                      return <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={newInvoice} />;
                    const needle = search.trim().toLowerCase();
                    const shown = needle ? rows.filter((r) => r.invoice_number.toLowerCase().includes(needle)) : rows;
                    return (
                      <>
                        <Text size="sm" c="dimmed" mb="xs" data-testid="invoices-count">
                          {t('count', { count: shown.length })}
                        </Text>
                        {shown.length === 0 ? <Text c="dimmed">{t('noMatch')}</Text> : <ClientInvoiceList invoices={shown} />}
                      </>
                    );
                  }}
                </QueryState>
              )}
            </>
          )
        }
      </QueryState>
    </>
  );
}
