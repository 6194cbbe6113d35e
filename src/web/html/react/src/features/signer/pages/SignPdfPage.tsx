import { Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '@/common/components/PageHeader';
import { SignPdfForm } from '../components/SignPdfForm';

// Signing any PDF with a certificate on a token; the signed copy is downloaded, not kept.
export default function SignPdfPage() {
  const { t } = useTranslation('signer');
  return (
    <>
      <PageHeader title={t('title')} />
      <Text c="dimmed" size="sm" mb="md" maw={640}>
        {t('intro')}
      </Text>
      <SignPdfForm />
    </>
  );
}
