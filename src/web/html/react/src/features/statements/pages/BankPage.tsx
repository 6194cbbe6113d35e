import { PageHeader } from '@/common/components/PageHeader';

export default function BankPage() {
  return <PageHeader title="BankPage" />;
}
