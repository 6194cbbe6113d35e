import { Alert, Anchor } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Link, useLocation } from 'react-router-dom';
import { useBusinessSettings } from './hooks';

// Invoices cannot be issued without the supplier's data: say so on every screen until it is filled in.
export function ProfileReminder() {
  const { t } = useTranslation('profile');
  const location = useLocation();
  const { data } = useBusinessSettings();
  if (!data || data.company_name || location.pathname === '/setup' || location.pathname === '/settings/profile')
    return null;
  return (
    <Alert color="yellow" mb="md" data-testid="profile-reminder">
      {t('reminder')}{' '}
      <Anchor component={Link} to="/setup">
        {t('reminderLink')}
      </Anchor>
    </Alert>
  );
}
