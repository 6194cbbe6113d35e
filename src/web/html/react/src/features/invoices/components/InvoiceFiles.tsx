import { Anchor, Badge, Button, Group, Paper, Stack, Text, Title } from '@mantine/core';
import { IconDownload, IconFileCode, IconFileTypePdf, IconSignature } from '@tabler/icons-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notifySuccess } from '@/common/helpers/notify';
import { SignInvoicePdfModal } from '@/features/signer/components/SignInvoicePdfModal';
import { type FileFormat, invoiceFileUrl, useDownloadInvoiceFile, useGenerateInvoiceFile, useInvoiceFile } from '../hooks';

// The PDF and the e-Factura XML of an invoice: made on request, thrown away by an edit.
export function InvoiceFiles({ id, number }: { id: number; number: string }) {
  const { t } = useTranslation('invoices');
  const { t: ts } = useTranslation('signer');
  const [signing, setSigning] = useState(false);
  const pdf = useInvoiceFile(number, 'pdf');
  const xml = useInvoiceFile(number, 'xml');
  const generate = useGenerateInvoiceFile();
  const download = useDownloadInvoiceFile();
  // Bumped by each generation, so the preview shows the new PDF.
  const [pdfVersion, setPdfVersion] = useState(0);

  const generating = (format: FileFormat) => generate.isPending && generate.variables?.format === format;
  const run = (format: FileFormat) =>
    generate.mutate(
      { id, number, format },
      {
        onSuccess: () => {
          if (format === 'pdf') setPdfVersion((v) => v + 1);
          notifySuccess(t('files.generated', { format: format.toUpperCase() }));
        },
      },
    );

  const row = (format: FileFormat, ready: boolean, pending: boolean) => {
    const Icon = format === 'pdf' ? IconFileTypePdf : IconFileCode;
    return (
      <Group gap="sm" wrap="wrap">
        <Group gap={6} w={190}>
          <Icon size={18} />
          {pending ? (
            <Text size="sm" c="dimmed">…</Text>
          ) : ready ? (
            <Badge color="teal" variant="light" data-testid={`${format}-ready`}>
              {t(format === 'pdf' ? 'files.pdfReady' : 'files.xmlReady')}
            </Badge>
          ) : (
            <Badge color="gray" variant="light" data-testid={`${format}-missing`}>
              {format.toUpperCase()} {t('files.notGenerated')}
            </Badge>
          )}
        </Group>
        <Button
          variant={ready ? 'default' : 'filled'}
          loading={generating(format)}
          onClick={() => run(format)}
          data-testid={`generate-${format}`}
        >
          {t(
            format === 'pdf'
              ? ready ? 'files.regeneratePdf' : 'files.generatePdf'
              : ready ? 'files.regenerateXml' : 'files.generateXml',
          )}
        </Button>
        <Button
          variant="light"
          leftSection={<IconDownload size={16} />}
          disabled={!ready}
          loading={download.isPending && download.variables?.format === format}
          onClick={() => download.mutate({ number, format })}
          data-testid={`download-${format}`}
        >
          {t(format === 'pdf' ? 'files.downloadPdf' : 'files.downloadXml')}
        </Button>
        {format === 'pdf' && (
          <Button
            variant="light"
            leftSection={<IconSignature size={16} />}
            disabled={!ready}
            onClick={() => setSigning(true)}
            data-testid="sign-pdf"
          >
            {ts('signInvoicePdf')}
          </Button>
        )}
      </Group>
    );
  };

  const pdfUrl = invoiceFileUrl(number, 'pdf');
  return (
    <Paper withBorder p="md" data-testid="invoice-files">
      <Stack gap="sm">
        <Title order={4}>{t('files.title')}</Title>
        <Text size="sm" c="dimmed">
          {t('files.hint')}
        </Text>
        {row('pdf', !!pdf.data, pdf.isPending)}
        {row('xml', !!xml.data, xml.isPending)}
        <SignInvoicePdfModal opened={signing} onClose={() => setSigning(false)} number={number} pdfUrl={pdfUrl} />
        {pdf.data && (
          <Stack gap={4}>
            <Text size="sm" fw={600}>
              {t('files.preview')}
            </Text>
            <object
              key={pdfVersion}
              data={pdfUrl}
              type="application/pdf"
              title={t('files.preview')}
              data-testid="pdf-preview"
              style={{ width: '100%', height: 720, border: '1px solid var(--mantine-color-gray-3)' }}
            >
              <Text size="sm" p="md">
                {t('files.previewFallback')}{' '}
                <Anchor href={pdfUrl} target="_blank">
                  {t('files.openPdf')}
                </Anchor>
              </Text>
            </object>
          </Stack>
        )}
      </Stack>
    </Paper>
  );
}
