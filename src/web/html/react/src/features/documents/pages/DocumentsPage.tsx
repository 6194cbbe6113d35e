import { PageHeader } from '@/common/components/PageHeader';

export default function DocumentsPage() {
  return <PageHeader title="DocumentsPage" />;
}
