import { Anchor, Modal, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';

interface Props {
  url: string;
  version: number; // the kept document's id: a new one reloads the view
  title: string;
  onClose: () => void;
}

// The generated timesheet, shown inline as the program serves it.
export function TimesheetPdfModal({ url, version, title, onClose }: Props) {
  const { t } = useTranslation('timesheets');
  return (
    <Modal opened onClose={onClose} title={title} size="80%" data-testid="timesheet-pdf-modal">
      <object
        key={version}
        data={url}
        type="application/pdf"
        title={title}
        data-testid="timesheet-pdf"
        style={{ width: '100%', height: '75vh', border: '1px solid var(--mantine-color-gray-3)' }}
      >
        <Text size="sm" p="md">
          {t('pdfFallback')}{' '}
          <Anchor href={url} target="_blank">
            {t('openPdf')}
          </Anchor>
        </Text>
      </object>
    </Modal>
  );
}
