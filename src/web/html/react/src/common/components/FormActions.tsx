import { Button, Group } from '@mantine/core';
import { useTranslation } from 'react-i18next';

// The closing row of a form in a modal: cancel, and the submit button.
export function FormActions({
  onCancel,
  saving,
  testId,
  label,
}: {
  onCancel: () => void;
  saving: boolean;
  testId: string;
  label?: string;
}) {
  const { t } = useTranslation();
  return (
    <Group justify="flex-end">
      <Button variant="default" onClick={onCancel}>
        {t('cancel')}
      </Button>
      <Button type="submit" loading={saving} data-testid={testId}>
        {label ?? t('save')}
      </Button>
    </Group>
  );
}
