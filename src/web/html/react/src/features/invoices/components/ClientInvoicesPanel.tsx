import { Button, Group, Text, TextInput } from '@mantine/core';
import { IconPlus, IconSearch } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { useClientInvoices } from '../hooks';
import { ClientInvoiceList } from './ClientInvoiceList';

// A client's issued invoices with their e-Factura state, on the client's page.
export function ClientInvoicesPanel({ clientId }: { clientId: number }) {
  const { t } = useTranslation('invoices');
  const [search, setSearch] = useState('');
  const invoices = useClientInvoices(clientId);
  const newInvoice = (
    <Button component={Link} to={`/invoices/new?client=${clientId}`} leftSection={<IconPlus size={16} />} data-testid="new-invoice">
      {t('newInvoice')}
    </Button>
  );
  return (
    <QueryState query={invoices}>
      {(rows) => {
        if (rows.length === 0) return <EmptyState title={t('emptyTitle')} text={t('emptyText')} action={newInvoice} />;
        const needle = search.trim().toLowerCase();
        const shown = needle ? rows.filter((r) => r.invoice_number.toLowerCase().includes(needle)) : rows;
        return (
          <>
            <Group mb="md" align="flex-end" justify="space-between">
              <TextInput
                label={t('filterNumber')}
                leftSection={<IconSearch size={16} />}
                value={search}
                onChange={(e) => setSearch(e.currentTarget.value)}
                data-testid="client-invoices-search"
              />
            </Group>
            <Text size="sm" c="dimmed" mb="xs" data-testid="invoices-count">
              {t('count', { count: shown.length })}
            </Text>
            {shown.length === 0 ? <Text c="dimmed">{t('noMatch')}</Text> : <ClientInvoiceList invoices={shown} />}
          </>
        );
      }}
    </QueryState>
  );
}
