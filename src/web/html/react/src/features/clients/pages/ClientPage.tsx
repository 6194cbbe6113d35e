import { Alert, Badge, Button, Group, Tabs, Text } from '@mantine/core';
import { IconFileInvoice, IconTrash } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link, useNavigate, useParams } from 'react-router-dom';
import { confirmDelete } from '@/common/components/ConfirmDelete';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { notifySuccess } from '@/common/helpers/notify';
import { ClientInvoicesPanel } from '@/features/invoices/components/ClientInvoicesPanel';
import { ContractsPanel } from '../contracts/ContractsPanel';
import { ClientDetailsForm } from '../details/ClientDetailsForm';
import { DocumentsPanel } from '../documents/DocumentsPanel';
import { type Client, useClient, useDeleteClient } from '../hooks';
import { ProjectsPanel } from '../projects/ProjectsPanel';

const TABS = ['details', 'invoices', 'contracts', 'projects', 'documents'] as const;
type Tab = (typeof TABS)[number];

export default function ClientPage() {
  const { t } = useTranslation('clients');
  const params = useParams();
  const id = Number(params.clientId);
  if (!Number.isInteger(id) || id <= 0) return <Alert color="red">{t('common:notFound')}</Alert>;
  return <ClientScreen id={id} sub={params['*'] ?? ''} />;
}

function ClientScreen({ id, sub }: { id: number; sub: string }) {
  const client = useClient(id);
  const tab = (TABS as readonly string[]).includes(sub.split('/')[0] ?? '') ? (sub.split('/')[0] as Tab) : 'details';
  return <QueryState query={client}>{(c) => <ClientView client={c} tab={tab} />}</QueryState>;
}

function ClientView({ client, tab }: { client: Client; tab: Tab }) {
  const { t } = useTranslation('clients');
  const navigate = useNavigate();
  const remove = useDeleteClient();

  const onDelete = async () => {
    if (!(await confirmDelete(client.name, t('deleteText', { name: client.name })))) return;
    remove.mutate(client.id, {
      onSuccess: () => {
        notifySuccess(t('deleted', { name: client.name }));
        navigate('/clients');
      },
    });
  };

  return (
    <>
      <Text size="sm" mb={4}>
        <Link to="/clients">← {t('title')}</Link>
      </Text>
      <PageHeader
        title={
          <Group gap="sm" component="span">
            <span data-testid="client-title">{client.name}</span>
            {client.is_active ? (
              <Badge color="teal" variant="light">{t('active')}</Badge>
            ) : (
              <Badge color="gray" variant="light">{t('inactive')}</Badge>
            )}
          </Group>
        }
      >
        <Button
          component={Link}
          to={`/invoices/new?client=${client.id}`}
          leftSection={<IconFileInvoice size={16} />}
          data-testid="client-new-invoice"
        >
          {t('newInvoice')}
        </Button>
        <Button
          variant="light"
          color="red"
          leftSection={<IconTrash size={16} />}
          loading={remove.isPending}
          onClick={() => void onDelete()}
          data-testid="client-delete"
        >
          {t('deleteClient')}
        </Button>
      </PageHeader>
      <Tabs value={tab} onChange={(v) => navigate(`/clients/${client.id}${v && v !== 'details' ? `/${v}` : ''}`)} keepMounted={false}>
        <Tabs.List mb="md">
          {TABS.map((key) => (
            <Tabs.Tab key={key} value={key} data-testid={`client-tab-${key}`}>
              {t(`tabs.${key}`)}
            </Tabs.Tab>
          ))}
        </Tabs.List>
        <Tabs.Panel value="details">
          <ClientDetailsForm key={client.id} client={client} />
        </Tabs.Panel>
        <Tabs.Panel value="invoices">
          <ClientInvoicesPanel clientId={client.id} />
        </Tabs.Panel>
        <Tabs.Panel value="contracts">
          <ContractsPanel client={client} />
        </Tabs.Panel>
        <Tabs.Panel value="projects">
          <ProjectsPanel client={client} />
        </Tabs.Panel>
        <Tabs.Panel value="documents">
          <DocumentsPanel owner={{ clientId: client.id }} />
        </Tabs.Panel>
      </Tabs>
    </>
  );
}
