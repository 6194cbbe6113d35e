import { Anchor, Button, Group, Paper, Select, Stack, Text, Title } from '@mantine/core';
import { IconSend } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { formatDate } from '@/common/helpers/format';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { notifySuccess } from '@/common/helpers/notify';
import { useCloudStatus } from '@/features/cloud-account/hooks';
import { useCertificateIdentities, useUploadToEFactura } from '../hooks';
import type { Invoice } from '../types';
import { EFacturaStateAlert } from './EFacturaStateAlert';

// Sending a local invoice to e-Factura and following its last upload. Signed in to the cloud
// account, the cloud sends it; otherwise a certificate on the token does.
export function EFacturaPanel({ invoice }: { invoice: Invoice }) {
  const { t } = useTranslation('invoices');
  const cloud = useCloudStatus(false);
  const signedIn = cloud.data?.is_signed_in ?? false;
  const identities = useCertificateIdentities(cloud.isSuccess && !signedIn);
  const [remembered, remember] = usePersistentState<string | null>('invoices.efacturaCertificate', null);
  const upload = useUploadToEFactura();

  const labels = identities.data?.identities ?? [];
  // The remembered certificate while it is still on the token; a lone one needs no choosing.
  const certLabel = signedIn
    ? null
    : labels.some((i) => i.label === remembered)
      ? remembered
      : labels.length === 1
        ? labels[0]!.label
        : null;
  const canSend = invoice.source === 'LOCAL_CREATED';
  const ready = cloud.isSuccess && (signedIn || certLabel !== null);

  const send = () =>
    upload.mutate(
      { id: invoice.id, certLabel },
      { onSuccess: (r) => notifySuccess(t('efactura.sent', { number: invoice.invoice_number, id: r.upload_id })) },
    );

  return (
    <Paper withBorder p="md" data-testid="efactura-panel">
      <Stack gap="sm">
        <Title order={4}>{t('efactura.title')}</Title>
        {invoice.efactura_state && (
          <EFacturaStateAlert id={invoice.id} state={invoice.efactura_state} certLabel={certLabel} />
        )}
        {canSend && (
          <>
            {!cloud.isSuccess ? null : signedIn ? (
              <Text size="sm" data-testid="efactura-via-cloud">
                {t('efactura.viaCloud', { email: cloud.data.email ?? '' })}
                {!cloud.data.anaf_connected && (
                  <>
                    {' '}
                    {t('efactura.anafNotConnected')}{' '}
                    <Anchor component={Link} to="/settings/cloud">
                      {t('efactura.cloudSettings')}
                    </Anchor>
                    .
                  </>
                )}
              </Text>
            ) : identities.isSuccess && labels.length === 0 ? (
              <Text size="sm" c="dimmed" data-testid="efactura-no-certificate">
                {t('efactura.noCertificate')}{' '}
                <Anchor component={Link} to="/settings/cloud">
                  {t('efactura.cloudAccount')}
                </Anchor>
                .
              </Text>
            ) : (
              <Select
                label={t('efactura.certificate')}
                description={t('efactura.certificateHint')}
                placeholder={t('efactura.chooseCertificate')}
                data={labels.map((i) => ({
                  value: i.label,
                  label: t('efactura.certificateOption', { label: i.label, date: formatDate(i.expires_at) }),
                }))}
                value={certLabel}
                onChange={(v) => remember(v)}
                maw={480}
                data-testid="efactura-certificate"
              />
            )}
            <Group>
              <Button
                leftSection={<IconSend size={16} />}
                loading={upload.isPending}
                disabled={!ready}
                onClick={send}
                data-testid="efactura-send"
              >
                {t(invoice.efactura_state ? 'efactura.sendAgain' : 'efactura.send')}
              </Button>
            </Group>
          </>
        )}
      </Stack>
    </Paper>
  );
}
