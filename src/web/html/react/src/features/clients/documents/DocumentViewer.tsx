import { Button, Center, Group, Image, Loader, Modal } from '@mantine/core';
import { IconDownload } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { type ClientDocument, type DocumentOwner, documentDownloadUrl, useDocumentBlob } from '../hooks';

export function canViewInline(mime: string | null | undefined): boolean {
  return !!mime && (mime === 'application/pdf' || mime.startsWith('image/'));
}

// The file shown in the page from its own bytes, so nothing is saved to disk to look at it.
export function DocumentViewer({ owner, document, onClose }: { owner: DocumentOwner; document: ClientDocument; onClose: () => void }) {
  const { t } = useTranslation('clients');
  const url = documentDownloadUrl(owner, document.id);
  const blob = useDocumentBlob(url);
  const objectUrl = useObjectUrl(blob.data ?? null, document.mime_type);
  const isPdf = document.mime_type === 'application/pdf';

  return (
    <Modal opened onClose={onClose} title={document.filename} size="xl" data-testid="document-viewer">
      {objectUrl ? (
        isPdf ? (
          <iframe src={objectUrl} title={document.filename} style={{ width: '100%', height: '70vh', border: 0 }} />
        ) : (
          <Image src={objectUrl} alt={document.filename} fit="contain" mah="70vh" />
        )
      ) : (
        <Center py="xl">{blob.isError ? null : <Loader />}</Center>
      )}
      <Group justify="flex-end" mt="sm">
        <Button component="a" href={url} download={document.filename} variant="light" leftSection={<IconDownload size={16} />}>
          {t('common:download')}
        </Button>
        <Button variant="default" onClick={onClose}>
          {t('common:close')}
        </Button>
      </Group>
    </Modal>
  );
}

// An object URL that lives as long as the viewer does.
function useObjectUrl(blob: Blob | null, type: string): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!blob) return undefined;
    // The program names the type; a blob that lost it would not render as PDF.
    const typed = blob.type === type ? blob : new Blob([blob], { type });
    const next = URL.createObjectURL(typed);
    setUrl(next);
    return () => URL.revokeObjectURL(next);
  }, [blob, type]);
  return url;
}
