import { Center, Loader, Modal } from '@mantine/core';
import { useEffect } from 'react';
import { ExternalInvoiceModal } from './ExternalInvoiceModal';
import { useExternalInvoice } from './hooks';

// Opens the editor on an external invoice known only by its id: its fields are read first.
export function EditExternalInvoice({ id, onClose }: { id: number; onClose: () => void }) {
  const invoice = useExternalInvoice(id);
  // The failure itself is told by the global handler; there is nothing to edit then.
  useEffect(() => {
    if (invoice.isError) onClose();
  }, [invoice.isError, onClose]);
  if (invoice.isError) return null;
  if (!invoice.data)
    return (
      <Modal opened onClose={onClose} withCloseButton={false} size="xs">
        <Center py="md">
          <Loader />
        </Center>
      </Modal>
    );
  return <ExternalInvoiceModal invoice={invoice.data} onClose={onClose} />;
}
