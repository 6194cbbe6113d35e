import { Text } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { COLUMNS, DocumentRow } from './DocumentRow';
import type { StoredDocument } from './hooks';

const ROW_HEIGHT = 44;

// Thousands of documents stay smooth: only the rows in view are drawn.
export function DocumentList({ documents }: { documents: StoredDocument[] }) {
  const { t } = useTranslation('documents');
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: documents.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 12,
  });
  const head = ['name', 'category', 'owner', 'size', 'date'];
  return (
    <div style={{ border: '1px solid var(--mantine-color-gray-3)', borderRadius: 'var(--mantine-radius-sm)' }}>
      <div
        style={{
          display: 'grid',
          gridTemplateColumns: COLUMNS,
          gap: 'var(--mantine-spacing-sm)',
          padding: '8px var(--mantine-spacing-sm)',
          borderBottom: '1px solid var(--mantine-color-gray-3)',
          background: 'var(--mantine-color-gray-0)',
        }}
      >
        {head.map((h) => (
          <Text key={h} size="sm" fw={600} ta={h === 'size' ? 'right' : undefined}>
            {t(`columns.${h}`)}
          </Text>
        ))}
        <span />
      </div>
      <div ref={scroller} style={{ height: 'calc(100vh - 290px)', minHeight: 240, overflow: 'auto' }} data-testid="documents-list">
        <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
          {virtualizer.getVirtualItems().map((item) => (
            <DocumentRow
              key={documents[item.index]!.id}
              doc={documents[item.index]!}
              style={{ position: 'absolute', top: 0, left: 0, right: 0, height: ROW_HEIGHT, transform: `translateY(${item.start}px)` }}
            />
          ))}
        </div>
      </div>
    </div>
  );
}
