import { PageHeader } from '@/common/components/PageHeader';

export default function ClientPage() {
  return <PageHeader title="ClientPage" />;
}
