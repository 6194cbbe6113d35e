import { useTranslation } from 'react-i18next';
import { Alert, Button } from '@mantine/core';
import { Link, useParams, useSearchParams } from 'react-router-dom';
import { EmptyState } from '@/common/components/EmptyState';
import { PageHeader } from '@/common/components/PageHeader';
import { useBankAccounts } from '@/features/bank-accounts/hooks';
import { useBusinessSettings } from '@/features/business-profile/hooks';
import { useClients } from '@/features/clients/hooks';
import { useInvoiceSeries } from '@/features/invoice-series/hooks';
import { AllLoaded } from '../components/AllLoaded';
import { InvoiceForm } from '../components/InvoiceForm';
import { useInvoice } from '../hooks';

export default function InvoiceEditorPage() {
  const { invoiceId } = useParams();
  return invoiceId ? <EditInvoice id={Number(invoiceId)} /> : <NewInvoice />;
}

function NewInvoice() {
  const { t } = useTranslation('invoices');
  const [params] = useSearchParams();
  const clientParam = params.get('client');
  const clients = useClients(null);
  const series = useInvoiceSeries(true);
  const accounts = useBankAccounts();
  const settings = useBusinessSettings();
  return (
    <>
      <PageHeader title={t('editor.newTitle')} />
      <AllLoaded queries={[clients, series, accounts, settings]}>
        {() =>
          clients.data?.length === 0 ? (
            // Invoices are issued to clients: without one there is nothing to fill in yet.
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
            <InvoiceForm
              invoice={null}
              clients={clients.data ?? []}
              series={series.data ?? []}
              accounts={accounts.data ?? []}
              settings={settings.data ?? null}
              initialClientId={clientParam ? Number(clientParam) : null}
            />
          )
        }
      </AllLoaded>
    </>
  );
}

function EditInvoice({ id }: { id: number }) {
  const { t } = useTranslation('invoices');
  const invoice = useInvoice(id);
  const accounts = useBankAccounts();
  const settings = useBusinessSettings();
  return (
    <>
      <PageHeader title={invoice.data ? t('editor.editTitle', { number: invoice.data.invoice_number }) : t('title')} />
      <AllLoaded queries={[invoice, accounts, settings]}>
        {() =>
          // What ANAF holds cannot change; only a rejection gives the invoice back for editing.
          invoice.data!.source === 'EFACTURA_SENT' ? (
            <Alert color="yellow" title={t('editor.sentTitle')} data-testid="invoice-sent-locked">
              {t('editor.sentText')}
              <div>
                <Button component={Link} to={`/invoices/${id}`} mt="sm" size="xs" variant="light">
                  {t('view.backToInvoice')}
                </Button>
              </div>
            </Alert>
          ) : (
            <InvoiceForm
              invoice={invoice.data!}
              clients={[]}
              series={[]}
              accounts={accounts.data ?? []}
              settings={settings.data ?? null}
              initialClientId={null}
            />
          )
        }
      </AllLoaded>
    </>
  );
}
