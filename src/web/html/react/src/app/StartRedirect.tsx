import { Center, Loader } from '@mantine/core';
import { Navigate } from 'react-router-dom';
import { lastScreen } from '@/common/hooks/usePersistentState';
import { useActiveBusiness } from '@/features/businesses/hooks';
import { useBusinessSettings } from '@/features/business-profile/hooks';

// Opening the application: a business without a profile is led to fill it in; otherwise the
// user returns to the screen they last used in this business.
export function StartRedirect() {
  const active = useActiveBusiness();
  const settings = useBusinessSettings();
  if (active.isPending || (active.data && settings.isPending)) {
    return (
      <Center py="xl">
        <Loader />
      </Center>
    );
  }
  if (active.data && settings.data && !settings.data.company_name) return <Navigate to="/setup" replace />;
  return <Navigate to={lastScreen(active.data?.id) ?? '/dashboard'} replace />;
}
