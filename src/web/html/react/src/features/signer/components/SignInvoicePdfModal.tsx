import { Center, Loader, Modal } from '@mantine/core';
import { useQuery } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { fetchBlob } from '@/api/client';
import { SignPdfForm } from './SignPdfForm';

// Signs an invoice's generated PDF: the same form, with the invoice's file already chosen.
export function SignInvoicePdfModal({ opened, onClose, number, pdfUrl }: { opened: boolean; onClose: () => void; number: string; pdfUrl: string }) {
  const { t } = useTranslation('signer');
  const pdf = useQuery({
    queryKey: ['signer', 'invoice-pdf', number],
    queryFn: () => fetchBlob(pdfUrl),
    enabled: opened,
    gcTime: 0,
  });
  return (
    <Modal opened={opened} onClose={onClose} title={t('signInvoice', { number })} size="lg" data-testid="sign-invoice-modal">
      {pdf.data ? (
        <SignPdfForm file={{ blob: pdf.data, name: `${number.replace(/[\\/]/g, '-')}.pdf` }} defaultReason={t('invoiceReason')} />
      ) : (
        <Center py="xl">
          <Loader />
        </Center>
      )}
    </Modal>
  );
}
