import { Box, Group, Text, UnstyledButton } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { formatDate, formatMoney } from '@/common/helpers/format';
import type { ClientInvoice } from '../types';
import classes from './ClientInvoiceList.module.css';
import { EFacturaStateBadge } from './EFacturaStateBadge';
import { InvoiceTypeBadge } from './InvoiceTypeBadge';

const ROW = 44;
const COLUMNS = 'minmax(160px, 2fr) minmax(110px, 1fr) minmax(110px, 1fr) minmax(110px, 1fr) minmax(160px, 1.2fr)';

// A client's invoices, possibly thousands: only the visible rows are drawn.
export function ClientInvoiceList({ invoices }: { invoices: ClientInvoice[] }) {
  const { t } = useTranslation('invoices');
  const scroller = useRef<HTMLDivElement>(null);
  const virtual = useVirtualizer({
    count: invoices.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW,
    overscan: 12,
  });

  return (
    <Box style={{ border: '1px solid var(--mantine-color-gray-3)', borderRadius: 'var(--mantine-radius-sm)' }}>
      <Box
        px="md"
        py={8}
        bg="gray.0"
        style={{ display: 'grid', gridTemplateColumns: COLUMNS, gap: 12, borderBottom: '1px solid var(--mantine-color-gray-3)' }}
      >
        <Text size="sm" fw={600}>{t('columns.number')}</Text>
        <Text size="sm" fw={600}>{t('columns.date')}</Text>
        <Text size="sm" fw={600}>{t('columns.type')}</Text>
        <Text size="sm" fw={600}>{t('columns.efactura')}</Text>
        <Text size="sm" fw={600} ta="right">{t('columns.total')}</Text>
      </Box>
      <div
        ref={scroller}
        data-testid="invoices-list"
        style={{ height: invoices.length * ROW, maxHeight: 'calc(100vh - 300px)', minHeight: ROW, overflowY: 'auto' }}
      >
        <div style={{ height: virtual.getTotalSize(), position: 'relative' }}>
          {virtual.getVirtualItems().map((row) => {
            const inv = invoices[row.index]!;
            return (
              <UnstyledButton
                key={inv.id}
                component={Link}
                to={`/invoices/${inv.id}`}
                data-testid="invoice-row"
                px="md"
                style={{
                  position: 'absolute',
                  top: 0,
                  left: 0,
                  right: 0,
                  height: ROW,
                  transform: `translateY(${row.start}px)`,
                  display: 'grid',
                  gridTemplateColumns: COLUMNS,
                  gap: 12,
                  alignItems: 'center',
                  borderBottom: '1px solid var(--mantine-color-gray-2)',
                }}
                className={classes.row}
              >
                <Text ff="monospace" fw={500} truncate>
                  {inv.invoice_number}
                </Text>
                <Text size="sm">{formatDate(inv.issue_date)}</Text>
                <Group gap={4}>
                  <InvoiceTypeBadge type={inv.invoice_type} />
                </Group>
                <Group gap={4}>{inv.efactura_state && <EFacturaStateBadge state={inv.efactura_state} />}</Group>
                <Text size="sm" ta="right" fw={500}>
                  {formatMoney(inv.total_amount, inv.invoice_currency)}
                </Text>
              </UnstyledButton>
            );
          })}
        </div>
      </div>
    </Box>
  );
}
