import { Alert, Stepper } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { useBusinessSettings } from '../hooks';
import { ProfileForm } from '../ProfileForm';

// First start: the profile first (every invoice needs it), then on to bank accounts.
export default function SetupPage() {
  const { t } = useTranslation('profile');
  const navigate = useNavigate();
  const settings = useBusinessSettings();
  const [step] = useState(0);
  return (
    <>
      <PageHeader title={t('welcomeTitle')} />
      <Stepper active={step} mb="lg" size="sm">
        <Stepper.Step label={t('steps.profile')} />
        <Stepper.Step label={t('steps.bank')} />
        <Stepper.Step label={t('steps.clients')} />
      </Stepper>
      <Alert color="teal" mb="lg" data-testid="welcome">
        {t('welcomeText')}
      </Alert>
      <QueryState query={settings}>
        {(data) => <ProfileForm settings={data} onSaved={() => navigate('/settings/bank-accounts?setup=1')} />}
      </QueryState>
    </>
  );
}
