import { useTranslation } from 'react-i18next';
import { EmptyState } from '@/common/components/EmptyState';

export function NotFoundPage() {
  const { t } = useTranslation();
  return <EmptyState title={t('notFound')} />;
}
