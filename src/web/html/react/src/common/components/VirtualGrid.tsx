import { useVirtualizer } from '@tanstack/react-virtual';
import { type CSSProperties, type ReactNode, useRef } from 'react';

// A bordered grid with a fixed header whose rows are virtualised: lists of thousands of rows
// draw only those in view. Each row gets the absolute position it must take.
export function VirtualGrid<T>({
  items,
  rowHeight,
  columns,
  header,
  height,
  minHeight,
  testId,
  row,
}: {
  items: T[];
  rowHeight: number;
  columns: string;
  header: ReactNode;
  height: string;
  minHeight: number;
  testId: string;
  row: (item: T, style: CSSProperties) => ReactNode;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    overscan: 12,
  });
  return (
    <div style={{ border: '1px solid var(--mantine-color-gray-3)', borderRadius: 'var(--mantine-radius-sm)' }}>
      <div
        style={{
          display: 'grid',
          gridTemplateColumns: columns,
          gap: 'var(--mantine-spacing-sm)',
          padding: '8px var(--mantine-spacing-sm)',
          borderBottom: '1px solid var(--mantine-color-gray-3)',
          background: 'var(--mantine-color-gray-0)',
        }}
      >
        {header}
      </div>
      <div ref={scroller} style={{ height, minHeight, overflow: 'auto' }} data-testid={testId}>
        <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
          {virtualizer.getVirtualItems().map((item) =>
            row(items[item.index]!, {
              position: 'absolute',
              top: 0,
              left: 0,
              right: 0,
              height: rowHeight,
              transform: `translateY(${item.start}px)`,
            }),
          )}
        </div>
      </div>
    </div>
  );
}
