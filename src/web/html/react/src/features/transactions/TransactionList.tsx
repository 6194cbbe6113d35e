import { Text } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { Transaction } from './hooks';
import { COLUMNS, TransactionRow } from './TransactionRow';

const ROW_HEIGHT = 52;

// A month may hold thousands of rows: only those in view are drawn.
export function TransactionList({
  rows,
  categoryLabel,
  selectedId,
  onOpen,
}: {
  rows: Transaction[];
  categoryLabel: (tx: Transaction) => string | null;
  selectedId: number | null;
  onOpen: (tx: Transaction) => void;
}) {
  const { t } = useTranslation('transactions');
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 12,
  });
  const head = ['date', 'counterparty', 'category', 'tags', 'files', 'amount'];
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
          <Text key={h} size="sm" fw={600} ta={h === 'amount' ? 'right' : undefined}>
            {h === 'files' ? '' : t(`columns.${h}`)}
          </Text>
        ))}
      </div>
      <div ref={scroller} style={{ height: 'calc(100vh - 400px)', minHeight: 260, overflow: 'auto' }} data-testid="transactions-list">
        <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
          {virtualizer.getVirtualItems().map((item) => {
            const tx = rows[item.index]!;
            return (
              <TransactionRow
                key={tx.id}
                tx={tx}
                category={categoryLabel(tx)}
                selected={tx.id === selectedId}
                onOpen={onOpen}
                style={{ position: 'absolute', top: 0, left: 0, right: 0, height: ROW_HEIGHT, transform: `translateY(${item.start}px)` }}
              />
            );
          })}
        </div>
      </div>
    </div>
  );
}
