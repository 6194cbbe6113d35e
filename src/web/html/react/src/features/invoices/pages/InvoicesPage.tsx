import { Button, Group, Pagination, Select, Text } from '@mantine/core';
import { IconFileImport, IconPlus } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useNavigate, useSearchParams } from 'react-router-dom';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { notifySuccess } from '@/common/helpers/notify';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { EditExternalInvoice } from '@/features/external-invoices/EditExternalInvoice';
import { ExternalInvoiceModal } from '@/features/external-invoices/ExternalInvoiceModal';
import { useDeleteExternalInvoice } from '@/features/external-invoices/hooks';
import { AttachmentsDrawer } from '../attachments/AttachmentsDrawer';
import { hasFilters, type ListFilters, matchesText, NO_FILTERS, normalizeFilters, PAGE_SIZES, SOURCES } from '../list/filters';
import { type UnifiedRow, useUnifiedInvoices } from '../list/hooks';
import { InvoiceRows } from '../list/InvoiceRows';
import { ListFiltersBar, PageSearch } from '../list/ListFiltersBar';

type External = { id: number | null } | null;

// Every invoice the business knows of: issued, exchanged through e-Factura, typed in by hand.
export default function InvoicesPage() {
  const { t } = useTranslation('invoices');
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const [stored, setStored] = usePersistentState<ListFilters>('invoices.filters', NO_FILTERS);
  const filters = normalizeFilters(stored);
  const [page, setPage] = useState(1);
  const [search, setSearch] = useState('');
  const [external, setExternal] = useState<External>(null);
  const [attachmentsOf, setAttachmentsOf] = useState<string | null>(null);
  const invoices = useUnifiedInvoices(filters, page);
  const removeExternal = useDeleteExternalInvoice();

  // Deleting the last rows of the last page leaves the user on the page before it.
  const total = invoices.data?.total_count;
  useEffect(() => {
    if (total !== undefined && page > 1 && (page - 1) * filters.pageSize >= total)
      setPage(Math.max(1, Math.ceil(total / filters.pageSize)));
  }, [total, page, filters.pageSize]);

  // With nothing in the list at all, filters and search have nothing to act on.
  const nothingYet = invoices.data?.total_count === 0 && !hasFilters(filters);

  const change = (next: ListFilters) => {
    setStored(next);
    setPage(1);
  };

  // A link may name the origin (?source=EXTERNAL); it becomes the remembered choice.
  const linked = params.get('source');
  useEffect(() => {
    if (!linked) return;
    if ((SOURCES as readonly string[]).includes(linked)) change({ ...filters, source: linked });
    setParams({}, { replace: true });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [linked]);

  const open = (row: UnifiedRow) => {
    if (row.record_type === 'external') setExternal({ id: row.external_invoice_id });
    else if (row.invoice_id !== null) navigate(`/invoices/${row.invoice_id}`);
    else navigate(row.efactura_message_id ? `/efactura?message=${encodeURIComponent(row.efactura_message_id)}` : '/efactura');
  };
  const onDelete = async (row: UnifiedRow) => {
    if (row.external_invoice_id === null) return;
    if (await confirmDelete(`${row.invoice_number} (${row.counterpart_name})`))
      removeExternal.mutate(row.external_invoice_id, { onSuccess: () => notifySuccess(t('list.externalDeleted')) });
  };

  const newInvoice = (
    <Button component={Link} to="/invoices/new" leftSection={<IconPlus size={16} />} data-testid="new-invoice">
      {t('newInvoice')}
    </Button>
  );
  const newExternal = (
    <Button
      variant="light"
      leftSection={<IconFileImport size={16} />}
      onClick={() => setExternal({ id: null })}
      data-testid="new-external"
    >
      {t('list.newExternal')}
    </Button>
  );

  return (
    <>
      <PageHeader title={t('title')}>
        {!nothingYet && <PageSearch value={search} onChange={setSearch} />}
        {newExternal}
        {newInvoice}
      </PageHeader>
      {!nothingYet && <ListFiltersBar filters={filters} onChange={change} />}
      <QueryState query={invoices}>
        {(result) => {
          if (result.total_count === 0 && !hasFilters(filters))
            return (
              <EmptyState
                title={t('list.emptyTitle')}
                text={t('list.emptyText')}
                action={
                  <Group>
                    {newInvoice}
                    {newExternal}
                    <Button variant="subtle" component={Link} to="/efactura">
                      {t('list.goToEFactura')}
                    </Button>
                  </Group>
                }
              />
            );
          if (result.total_count === 0)
            return (
              <EmptyState
                title={t('list.noMatchTitle')}
                text={t('list.noMatchText')}
                action={
                  <Button variant="light" onClick={() => change({ ...NO_FILTERS, pageSize: filters.pageSize })}>
                    {t('list.filters.reset')}
                  </Button>
                }
              />
            );
          const shown = result.invoices.filter((row) => matchesText(row, search));
          const pages = Math.max(1, Math.ceil(result.total_count / filters.pageSize));
          return (
            <>
              <Text size="sm" c="dimmed" mb="xs" data-testid="invoices-count">
                {t('count', { count: result.total_count })}
                {search.trim() && ` · ${t('list.shownOnPage', { count: shown.length })}`}
              </Text>
              {shown.length === 0 ? (
                <Text c="dimmed" py="md" data-testid="invoices-no-text-match">
                  {t('list.noTextMatch')}
                </Text>
              ) : (
                <InvoiceRows
                  rows={shown}
                  onOpen={open}
                  onAttachments={(row) => setAttachmentsOf(row.invoice_number)}
                  onDelete={(row) => void onDelete(row)}
                />
              )}
              <Group justify="space-between" mt="md">
                <Pagination
                  total={pages}
                  value={Math.min(page, pages)}
                  onChange={(p) => {
                    setPage(p);
                    window.scrollTo({ top: 0 });
                  }}
                  data-testid="invoices-pages"
                />
                <Select
                  aria-label={t('list.pageSize')}
                  w={130}
                  allowDeselect={false}
                  data={PAGE_SIZES.map((n) => ({ value: String(n), label: t('list.perPage', { count: n }) }))}
                  value={String(filters.pageSize)}
                  onChange={(v) => change({ ...filters, pageSize: Number(v) })}
                  data-testid="invoices-page-size"
                />
              </Group>
            </>
          );
        }}
      </QueryState>
      {attachmentsOf !== null && <AttachmentsDrawer number={attachmentsOf} onClose={() => setAttachmentsOf(null)} />}
      {external?.id === null && <ExternalInvoiceModal invoice={null} onClose={() => setExternal(null)} />}
      {external?.id != null && <EditExternalInvoice id={external.id} onClose={() => setExternal(null)} />}
    </>
  );
}
