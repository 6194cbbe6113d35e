import { PageHeader } from '@/common/components/PageHeader';

export default function InvoiceEditorPage() {
  return <PageHeader title="InvoiceEditorPage" />;
}
