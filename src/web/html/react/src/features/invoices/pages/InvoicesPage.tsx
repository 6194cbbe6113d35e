import { PageHeader } from '@/common/components/PageHeader';

export default function InvoicesPage() {
  return <PageHeader title="InvoicesPage" />;
}
