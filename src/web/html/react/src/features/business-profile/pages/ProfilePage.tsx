import { useTranslation } from 'react-i18next';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { useBusinessSettings } from '../hooks';
import { ProfileForm } from '../ProfileForm';

export default function ProfilePage() {
  const { t } = useTranslation('profile');
  const settings = useBusinessSettings();
  return (
    <>
      <PageHeader title={t('title')} />
      <QueryState query={settings}>{(data) => <ProfileForm settings={data} />}</QueryState>
    </>
  );
}
