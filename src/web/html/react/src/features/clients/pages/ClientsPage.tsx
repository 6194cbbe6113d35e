import { PageHeader } from '@/common/components/PageHeader';

export default function ClientsPage() {
  return <PageHeader title="ClientsPage" />;
}
