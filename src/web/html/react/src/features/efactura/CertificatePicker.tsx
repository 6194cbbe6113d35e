import { Alert, Anchor, Loader, Select, Text } from '@mantine/core';
import { IconCertificate } from '@tabler/icons-react';
import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { formatDate } from '@/common/helpers/format';
import type { useCertificateIdentities } from './hooks';

type Props = {
  identities: ReturnType<typeof useCertificateIdentities>;
  // A label on one of the tokens, or null.
  value: string | null;
  onChange: (label: string | null) => void;
};

// The token certificate e-Factura calls present when the cloud account is not used.
export function CertificatePicker({ identities, value, onChange }: Props) {
  const { t } = useTranslation('efactura');
  const list = identities.data ?? [];
  const only = list.length === 1 ? list[0].label : null;

  // With a single certificate there is nothing to choose.
  useEffect(() => {
    if (value === null && only !== null) onChange(only);
  }, [value, only, onChange]);

  if (identities.isPending) return <Loader size="sm" aria-label={t('certificates.loading')} />;
  if (identities.isError || list.length === 0) {
    return (
      <Alert color="yellow" icon={<IconCertificate size={18} />} data-testid="efactura-no-certificates" maw={520}>
        <Text size="sm">
          {identities.isError ? t('certificates.unreadable', { reason: identities.error.message }) : t('certificates.none')}
        </Text>
        <Anchor component={Link} to="/settings/cloud" size="sm" data-testid="efactura-cloud-link">
          {t('certificates.useCloud')}
        </Anchor>
      </Alert>
    );
  }
  const now = Date.now();
  return (
    <Select
      label={t('certificates.label')}
      placeholder={t('certificates.placeholder')}
      data={list.map((i) => ({
        value: i.label,
        label: t(Date.parse(i.expires_at) < now ? 'certificates.expired' : 'certificates.option', {
          label: i.label,
          date: formatDate(i.expires_at),
        }),
      }))}
      value={value}
      onChange={onChange}
      allowDeselect={false}
      w={340}
      data-testid="efactura-certificate"
    />
  );
}
