import { Alert, Button, Group, Stack, Text } from '@mantine/core';
import { IconRefresh } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { formatDateTime } from '@/common/helpers/format';
import { efacturaOutcome, localDateTimeIso, OUTCOME_COLORS } from '../efacturaState';
import { useCheckEFacturaStatus, useEFacturaStatus } from '../hooks';

// Where the invoice's last upload stands; while ANAF is still processing it the user may ask again.
export function EFacturaStateAlert({ id, state, certLabel }: { id: number; state: string; certLabel: string | null }) {
  const { t } = useTranslation('invoices');
  const outcome = efacturaOutcome(state);
  const status = useEFacturaStatus(id, outcome !== 'processing');
  const check = useCheckEFacturaStatus();
  const known = status.data?.state === state ? status.data : undefined;
  const errors = known?.errors.join('; ') ?? '';

  const title =
    outcome === 'unknown'
      ? t('efactura.titles.unknown', { state })
      : errors && (outcome === 'rejected' || outcome === 'refused')
        ? t(`efactura.titles.${outcome}WithErrors`, { errors })
        : t(`efactura.titles.${outcome}`);

  return (
    <Alert color={OUTCOME_COLORS[outcome]} variant="light" title={<span data-testid="efactura-state">{title}</span>}>
      <Stack gap={6}>
        <Text size="sm">{t(`efactura.hints.${outcome}`)}</Text>
        {known?.upload_id && (
          <Text size="xs" c="dimmed">
            {t('efactura.uploadId', { id: known.upload_id })}
            {known.checked_at && ` · ${t('efactura.checkedAt', { at: formatDateTime(localDateTimeIso(known.checked_at)) })}`}
          </Text>
        )}
        {outcome === 'processing' && (
          <Group>
            <Button
              size="xs"
              variant="default"
              leftSection={<IconRefresh size={14} />}
              loading={check.isPending}
              onClick={() => check.mutate({ id, certLabel })}
              data-testid="efactura-check"
            >
              {t('efactura.checkNow')}
            </Button>
          </Group>
        )}
      </Stack>
    </Alert>
  );
}
