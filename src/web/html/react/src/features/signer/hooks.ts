import { useMutation, useQuery } from '@tanstack/react-query';
import { api, data, uploadForm } from '@/api/client';
import type { operations } from '@/api/schema';
import i18n from '@/i18n';

export const signerKeys = {
  certificates: ['signer', 'certificates'] as const,
  info: (label: string) => ['signer', 'certificate-info', label] as const,
};

// The identities on the tokens, by label; empty when no token is plugged in.
export function useSigningCertificates() {
  return useQuery({
    queryKey: signerKeys.certificates,
    queryFn: async () => {
      const answer = await data(api.GET('/api/signer/certificates'));
      if (!answer.success) throw new Error(answer.error ?? i18n.t('signer:certificatesFailed'));
      return answer.certificates.map((c) => c.label);
    },
  });
}

// The chosen certificate's details, to show whose signature it will be.
export function useSigningCertificateInfo(label: string | null) {
  return useQuery({
    queryKey: signerKeys.info(label ?? ''),
    enabled: !!label,
    queryFn: async () => {
      const answer = await data(api.GET('/api/signer/certificate-info', { params: { query: { cert_label: label! } } }));
      if (!answer.success || !answer.certificate) throw new Error(answer.error ?? i18n.t('signer:infoFailed'));
      return answer.certificate;
    },
  });
}

type SignAnswer = operations['post_api_signer_sign_pdf']['responses'][200]['content']['application/json'];

export type SignInput = {
  file: Blob;
  filename: string;
  certLabel: string;
  signerName: string;
  reason: string;
  onProgress?: (fraction: number) => void;
};

export type SignedPdf = { downloadUrl: string; filename: string };

// Uploads the PDF and has it signed on the token; answers where the signed file waits.
export function useSignPdf() {
  return useMutation({
    mutationFn: async ({ file, filename, certLabel, signerName, reason, onProgress }: SignInput): Promise<SignedPdf> => {
      const form = new FormData();
      form.append('cert_label', certLabel);
      if (signerName.trim()) form.append('signer_name', signerName.trim());
      if (reason.trim()) form.append('reason', reason.trim());
      form.append('pdf_file', file, filename);
      const answer = await uploadForm<SignAnswer>('/api/signer/sign-pdf', form, onProgress);
      if (!answer.success || !answer.download_url) throw new Error(answer.error ?? i18n.t('signer:signFailed'));
      return { downloadUrl: answer.download_url, filename };
    },
  });
}

// The signed file's name: the original one with "-semnat" before ".pdf".
export function signedFilename(filename: string): string {
  const base = filename.replace(/\.pdf$/i, '');
  return `${base}-semnat.pdf`;
}
