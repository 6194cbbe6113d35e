import { Button, Card, Group, NumberInput, Text } from '@mantine/core';
import { IconCloud, IconRefresh } from '@tabler/icons-react';
import { type FormEvent, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { useCloudStatus } from '@/features/cloud-account/hooks';
import { CertificatePicker } from './CertificatePicker';
import { useCertificateIdentities, useSyncMessages } from './hooks';
import { SyncResultNotice } from './SyncResultNotice';

const MIN_DAYS = 1;
const MAX_DAYS = 60;
const DEFAULT_DAYS = 40;

// Fetches the last days of the inbox from ANAF: through the cloud account when signed in, else
// with a certificate from a token, remembered per business.
export function SyncPanel() {
  const { t } = useTranslation('efactura');
  const cloud = useCloudStatus(false);
  const signedIn = cloud.data?.is_signed_in === true;
  const [remembered, setRemembered] = usePersistentState<string | null>('efactura.certLabel', null);
  const identities = useCertificateIdentities(cloud.isSuccess && !signedIn);
  // A remembered label no longer on any token counts as none chosen.
  const certLabel = identities.data?.some((i) => i.label === remembered) ? remembered : null;
  const hasCertificates = (identities.data?.length ?? 0) > 0;
  const [days, setDays] = useState<number | string>(DEFAULT_DAYS);
  const [shown, setShown] = useState(false);
  const sync = useSyncMessages();

  const dayCount = typeof days === 'number' ? days : Number.NaN;
  const daysValid = Number.isInteger(dayCount) && dayCount >= MIN_DAYS && dayCount <= MAX_DAYS;
  const ready = cloud.isSuccess && (signedIn || certLabel !== null) && daysValid;

  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!ready || sync.isPending) return;
    setShown(true);
    sync.mutate(signedIn ? { days: dayCount } : { cert_label: certLabel ?? undefined, days: dayCount });
  };

  return (
    <>
      <Card withBorder padding="md" mb="md" component="form" onSubmit={submit} data-testid="efactura-sync">
        <Group align="flex-end" gap="md" wrap="wrap">
          {cloud.isSuccess &&
            (signedIn ? (
              <Group gap="xs" data-testid="efactura-uses-cloud" style={{ alignSelf: 'center' }}>
                <IconCloud size={18} />
                <Text size="sm">{t('sync.usesCloud', { email: cloud.data.email ?? '' })}</Text>
              </Group>
            ) : (
              <CertificatePicker identities={identities} value={certLabel} onChange={setRemembered} />
            ))}
          <NumberInput
            label={t('sync.days')}
            value={days}
            onChange={setDays}
            min={MIN_DAYS}
            max={MAX_DAYS}
            clampBehavior="strict"
            allowDecimal={false}
            allowNegative={false}
            w={110}
            error={daysValid ? undefined : t('sync.daysRange', { min: MIN_DAYS, max: MAX_DAYS })}
            data-testid="efactura-sync-days"
          />
          <Button
            type="submit"
            leftSection={<IconRefresh size={16} />}
            loading={sync.isPending}
            disabled={!ready}
            data-testid="efactura-sync-button"
          >
            {t('sync.button')}
          </Button>
        </Group>
        {cloud.isSuccess && !signedIn && hasCertificates && certLabel === null && (
          <Text size="xs" c="dimmed" mt="xs" data-testid="efactura-sync-needs-certificate">
            {t('sync.needsCertificate')}
          </Text>
        )}
      </Card>
      {shown && !sync.isPending && (
        <SyncResultNotice result={sync.data} error={sync.error} onClose={() => setShown(false)} />
      )}
    </>
  );
}
