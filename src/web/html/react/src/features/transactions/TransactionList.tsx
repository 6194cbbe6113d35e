import { Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { VirtualGrid } from '@/common/components/VirtualGrid';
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
  const head = ['date', 'counterparty', 'category', 'tags', 'files', 'amount'];
  return (
    <VirtualGrid
      items={rows}
      rowHeight={ROW_HEIGHT}
      columns={COLUMNS}
      height="calc(100vh - 400px)"
      minHeight={260}
      testId="transactions-list"
      header={head.map((h) => (
        <Text key={h} size="sm" fw={600} ta={h === 'amount' ? 'right' : undefined}>
          {h === 'files' ? '' : t(`columns.${h}`)}
        </Text>
      ))}
      row={(tx, style) => (
        <TransactionRow
          key={tx.id}
          tx={tx}
          category={categoryLabel(tx)}
          selected={tx.id === selectedId}
          onOpen={onOpen}
          style={style}
        />
      )}
    />
  );
}
