import { Badge } from '@mantine/core';
import { useTranslation } from 'react-i18next';

const COLORS: Record<string, string> = { INVOICE: 'teal', PROFORMA: 'gray', STORNO: 'red' };

export function InvoiceTypeBadge({ type }: { type: string }) {
  const { t } = useTranslation('invoices');
  return (
    <Badge color={COLORS[type] ?? 'gray'} variant="light" size="sm">
      {t(`types.${type}`, { defaultValue: type })}
    </Badge>
  );
}
