import { Badge } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { efacturaOutcome, OUTCOME_COLORS } from '../efacturaState';

// The last e-Factura upload's state in a word; an unknown state is shown as ANAF named it.
export function EFacturaStateBadge({ state }: { state: string }) {
  const { t } = useTranslation('invoices');
  const outcome = efacturaOutcome(state);
  return (
    <Badge color={OUTCOME_COLORS[outcome]} variant="light" size="sm" data-testid="efactura-state-badge">
      {outcome === 'unknown' ? state : t(`efactura.states.${outcome}`)}
    </Badge>
  );
}
