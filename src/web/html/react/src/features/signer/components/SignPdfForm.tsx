import { Alert, Button, Group, Paper, Select, Stack, Text, TextInput } from '@mantine/core';
import { Dropzone } from '@mantine/dropzone';
import { useForm } from '@mantine/form';
import { IconCertificate, IconDownload, IconFileTypePdf, IconSignature } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { EmptyState } from '@/common/components/EmptyState';
import { QueryState } from '@/common/components/QueryState';
import { saveFile } from '@/common/helpers/files';
import { notifySuccess } from '@/common/helpers/notify';
import { type SignedPdf, signedFilename, useSigningCertificateInfo, useSigningCertificates, useSignPdf } from '../hooks';

type Values = { certLabel: string | null; signerName: string; reason: string };
type Props = { file?: { blob: Blob; name: string }; defaultReason?: string };

// Sign a PDF: the file (picked, dropped, or given by the caller), the identity, the texts of the
// stamp; then the signed file is downloaded.
export function SignPdfForm(props: Props) {
  const { t } = useTranslation('signer');
  const certificates = useSigningCertificates();
  return (
    <QueryState query={certificates}>
      {(labels) =>
        labels.length === 0 ? (
          <EmptyState title={t('noCertificates')} text={t('noCertificatesHint')} />
        ) : (
          <SignPdfFields labels={labels} {...props} />
        )
      }
    </QueryState>
  );
}

function SignPdfFields({ labels, file: given, defaultReason }: Props & { labels: string[] }) {
  const { t } = useTranslation('signer');
  const sign = useSignPdf();
  const [picked, setPicked] = useState<File | null>(null);
  const [signed, setSigned] = useState<SignedPdf | null>(null);
  const form = useForm<Values>({
    initialValues: { certLabel: null, signerName: '', reason: defaultReason ?? t('defaultReason') },
    validate: { certLabel: (v) => (v ? null : t('chooseCertificate')) },
  });
  const info = useSigningCertificateInfo(form.values.certLabel);

  // The only identity is the one chosen.
  useEffect(() => {
    if (labels.length === 1 && !form.values.certLabel) form.setFieldValue('certLabel', labels[0]);
  }, [labels, form]);

  const file = given ?? (picked ? { blob: picked, name: picked.name } : null);

  const submit = form.onSubmit((values) => {
    if (!file) return;
    setSigned(null);
    sign.mutate(
      { file: file.blob, filename: file.name, certLabel: values.certLabel!, signerName: values.signerName, reason: values.reason },
      {
        onSuccess: (result) => {
          setSigned(result);
          notifySuccess(t('signed'));
          void saveFile(result.downloadUrl, signedFilename(result.filename));
        },
      },
    );
  });

  return (
    <form onSubmit={submit}>
      <Stack gap="md" maw={640}>
        {!given && (
          <Dropzone
            onDrop={(files) => {
              setPicked(files[0] ?? null);
              setSigned(null);
            }}
            accept={['application/pdf']}
            multiple={false}
            data-testid="sign-dropzone"
          >
            <Group justify="center" gap="md" mih={70} style={{ pointerEvents: 'none' }}>
              <IconFileTypePdf size={30} stroke={1.5} color="var(--mantine-color-teal-6)" />
              <div>
                <Text size="sm">{picked ? picked.name : t('drop')}</Text>
                <Text size="xs" c="dimmed">
                  {t('dropHint')}
                </Text>
              </div>
            </Group>
          </Dropzone>
        )}
        {given && (
          <Group gap="xs">
            <IconFileTypePdf size={18} />
            <Text size="sm" data-testid="sign-file-name">
              {given.name}
            </Text>
          </Group>
        )}
        <Select
          label={t('certificate')}
          placeholder={t('chooseCertificate')}
          data={labels}
          leftSection={<IconCertificate size={16} />}
          data-testid="sign-certificate"
          data-autofocus
          {...form.getInputProps('certLabel')}
        />
        {info.data && (
          <Paper withBorder p="xs" data-testid="sign-certificate-info">
            <Text size="xs" c="dimmed" style={{ whiteSpace: 'pre-line' }}>
              {t('issuedBy')}: {info.data.issuer.split('\n').join(', ')}
              {'\n'}
              {t('validUntil')}: {info.data.not_valid_after.slice(0, 10)}
            </Text>
          </Paper>
        )}
        <TextInput label={t('signerName')} placeholder={t('signerNameHint')} data-testid="sign-signer-name" {...form.getInputProps('signerName')} />
        <TextInput label={t('reason')} data-testid="sign-reason" {...form.getInputProps('reason')} />
        <Group>
          <Button type="submit" leftSection={<IconSignature size={16} />} loading={sign.isPending} disabled={!file} data-testid="sign-submit">
            {t('sign')}
          </Button>
          {signed && (
            <Button
              variant="light"
              leftSection={<IconDownload size={16} />}
              onClick={() => void saveFile(signed.downloadUrl, signedFilename(signed.filename))}
              data-testid="sign-download"
            >
              {t('downloadAgain')}
            </Button>
          )}
        </Group>
        {signed && (
          <Alert color="teal" data-testid="sign-done">
            {t('doneHint')}
          </Alert>
        )}
      </Stack>
    </form>
  );
}
