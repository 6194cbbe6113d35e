import { Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { VirtualGrid } from '@/common/components/VirtualGrid';
import { COLUMNS, DocumentRow } from './DocumentRow';
import type { StoredDocument } from './hooks';

const ROW_HEIGHT = 44;

// Thousands of documents stay smooth: only the rows in view are drawn.
export function DocumentList({ documents }: { documents: StoredDocument[] }) {
  const { t } = useTranslation('documents');
  const head = ['name', 'category', 'owner', 'size', 'date'];
  return (
    <VirtualGrid
      items={documents}
      rowHeight={ROW_HEIGHT}
      columns={COLUMNS}
      height="calc(100vh - 290px)"
      minHeight={240}
      testId="documents-list"
      header={
        <>
          {head.map((h) => (
            <Text key={h} size="sm" fw={600} ta={h === 'size' ? 'right' : undefined}>
              {t(`columns.${h}`)}
            </Text>
          ))}
          <span />
        </>
      }
      row={(doc, style) => <DocumentRow key={doc.id} doc={doc} style={style} />}
    />
  );
}
