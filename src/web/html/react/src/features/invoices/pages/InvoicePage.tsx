import { PageHeader } from '@/common/components/PageHeader';

export default function InvoicePage() {
  return <PageHeader title="InvoicePage" />;
}
