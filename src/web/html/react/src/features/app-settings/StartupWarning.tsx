import { Alert, Text } from '@mantine/core';
import { IconAlertTriangle } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { useAppSettings } from './hooks';

// A business whose database would not open at start-up: say which, and what the user can do.
export function StartupWarning() {
  const { t } = useTranslation('appSettings');
  const { data: state } = useAppSettings();
  const warning = state?.startup_warning;
  if (!warning) return null;
  return (
    <Alert color="orange" icon={<IconAlertTriangle size={18} />} title={t('startupWarning.title')} mb="md" data-testid="startup-warning">
      <Text size="sm">{warning}</Text>
      <Text size="sm" mt={4}>{t('startupWarning.help')}</Text>
    </Alert>
  );
}
