import { Alert, Badge, Button, Card, Group, Loader, Stack, Text, Title } from '@mantine/core';
import { IconBrandGoogle, IconCloud, IconLogout, IconPlugConnected } from '@tabler/icons-react';
import { type ReactNode, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDateTime } from '@/common/helpers/format';
import { notifyError, notifySuccess } from '@/common/helpers/notify';
import { useBusinessSettings } from '@/features/business-profile/hooks';
import { fiscalCode, isWebAddress } from '../fiscalCode';
import { type CloudStatus, useCloudStatus, useConnectAnaf, useSignOut, useStartGoogleSignIn } from '../hooks';

// How long a sign-in or ANAF authorisation in the browser is waited for (the program's own
// listener gives up after five minutes too).
const WAIT_MS = 5 * 60 * 1000;

type Waiting = 'sign-in' | 'anaf' | null;

export default function CloudAccountPage() {
  const { t } = useTranslation('cloud');
  const [waiting, setWaiting] = useState<Waiting>(null);
  const status = useCloudStatus(waiting !== null);

  // Stop waiting once the browser's part is done, or after the time the program waits too.
  useEffect(() => {
    if (waiting === 'sign-in' && status.data?.is_signed_in) setWaiting(null);
    if (waiting === 'anaf' && status.data?.anaf_connected) setWaiting(null);
  }, [waiting, status.data]);
  useEffect(() => {
    if (!waiting) return;
    const timer = setTimeout(() => setWaiting(null), WAIT_MS);
    return () => clearTimeout(timer);
  }, [waiting]);

  return (
    <>
      <PageHeader title={t('title')} />
      <Text c="dimmed" maw={640} mb="lg">
        {t('intro')}
      </Text>
      <QueryState query={status}>
        {(s) => (
          <Stack gap="lg" maw={640}>
            <AccountCard status={s} waiting={waiting === 'sign-in'} onWait={setWaiting} />
            {s.is_signed_in && <AnafCard status={s} waiting={waiting === 'anaf'} onWait={setWaiting} />}
          </Stack>
        )}
      </QueryState>
    </>
  );
}

type CardTitleProps = { icon: ReactNode; title: string; on: boolean; onLabel: string; offLabel: string; testId: string };

function CardTitle({ icon, title, on, onLabel, offLabel, testId }: CardTitleProps) {
  return (
    <Group gap="xs" mb="sm">
      {icon}
      <Title order={4}>{title}</Title>
      {on ? (
        <Badge color="green" data-testid={testId}>{onLabel}</Badge>
      ) : (
        <Badge color="gray">{offLabel}</Badge>
      )}
    </Group>
  );
}

// Something is being finished in the browser; the state is being asked for meanwhile.
function WaitingNote({ text, onStop, testId }: { text: string; onStop: () => void; testId: string }) {
  const { t } = useTranslation('cloud');
  return (
    <Group gap="sm" data-testid={testId}>
      <Loader size="sm" />
      <Text>{text}</Text>
      <Button variant="subtle" size="xs" onClick={onStop}>
        {t('stopWaiting')}
      </Button>
    </Group>
  );
}

function AccountCard({ status, waiting, onWait }: { status: CloudStatus; waiting: boolean; onWait: (w: Waiting) => void }) {
  const { t } = useTranslation('cloud');
  const start = useStartGoogleSignIn();
  const signOut = useSignOut();

  const signIn = () =>
    start.mutate(undefined, {
      onSuccess: () => onWait('sign-in'),
      onError: (e) => notifyError(e, t('signInFailed')),
    });

  return (
    <Card withBorder padding="lg" data-testid="cloud-account">
      <CardTitle icon={<IconCloud size={20} />} title={t('account')} on={status.is_signed_in}
        onLabel={t('signedIn')} offLabel={t('signedOut')} testId="cloud-signed-in" />
      {status.is_signed_in ? (
        <Group justify="space-between" align="flex-end">
          <Stack gap={2}>
            {status.name && <Text fw={500} data-testid="cloud-name">{status.name}</Text>}
            <Text c="dimmed" data-testid="cloud-email">{status.email}</Text>
          </Stack>
          <Button
            variant="default"
            leftSection={<IconLogout size={16} />}
            loading={signOut.isPending}
            onClick={() =>
              signOut.mutate(undefined, {
                onSuccess: () => notifySuccess(t('signedOutNotice')),
                onError: (e) => notifyError(e),
              })
            }
            data-testid="cloud-sign-out"
          >
            {t('signOut')}
          </Button>
        </Group>
      ) : waiting ? (
        <WaitingNote text={t('finishInBrowser')} onStop={() => onWait(null)} testId="cloud-waiting" />
      ) : (
        <Stack gap="sm" align="flex-start">
          <Text>{t('signedOutHelp')}</Text>
          <Button leftSection={<IconBrandGoogle size={16} />} loading={start.isPending} onClick={signIn} data-testid="cloud-sign-in">
            {t('signIn')}
          </Button>
        </Stack>
      )}
    </Card>
  );
}

function AnafCard({ status, waiting, onWait }: { status: CloudStatus; waiting: boolean; onWait: (w: Waiting) => void }) {
  const { t } = useTranslation('cloud');
  const business = useBusinessSettings();
  const connect = useConnectAnaf();
  const cif = fiscalCode(business.data?.reg_number);

  const startConnect = () =>
    connect.mutate(cif, {
      onSuccess: ({ authorization_url }) => {
        if (!isWebAddress(authorization_url)) {
          notifyError(new Error(t('badAuthorizationUrl')), t('anafFailed'));
          return;
        }
        window.open(authorization_url, '_blank', 'noopener');
        onWait('anaf');
      },
      onError: (e) => notifyError(e, t('anafFailed')),
    });

  return (
    <Card withBorder padding="lg" data-testid="cloud-anaf">
      <CardTitle icon={<IconPlugConnected size={20} />} title={t('anaf')} on={status.anaf_connected}
        onLabel={t('connected')} offLabel={t('notConnected')} testId="anaf-connected" />
      {status.anaf_connected ? (
        <Stack gap={2}>
          <Text>{t('connectedFor', { cif: status.anaf_cif ?? cif })}</Text>
          {status.anaf_expires_at && (
            <Text c="dimmed" size="sm">
              {t('validUntil', { date: formatDateTime(status.anaf_expires_at) })}
            </Text>
          )}
        </Stack>
      ) : (
        <Stack gap="sm" align="flex-start">
          <Text>{t('anafHelp')}</Text>
          {!cif && business.isSuccess && (
            <Alert color="yellow" data-testid="anaf-no-cui">
              {t('noCui')}
            </Alert>
          )}
          {waiting ? (
            <WaitingNote text={t('finishAnafInBrowser')} onStop={() => onWait(null)} testId="anaf-waiting" />
          ) : (
            <Button onClick={startConnect} loading={connect.isPending} disabled={!cif} data-testid="anaf-connect">
              {t('connectAnaf')}
            </Button>
          )}
        </Stack>
      )}
    </Card>
  );
}
