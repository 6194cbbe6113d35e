import { ActionIcon, Autocomplete, Button, Group, Stack, Text, TextInput } from '@mantine/core';
import type { UseFormReturnType } from '@mantine/form';
import { IconArrowDown, IconArrowUp, IconPlus, IconX } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { type ClientFormValues, CUI_KEY, fieldRow, SUGGESTED_KEYS } from './clientForm';

// The client's own named fields, in the order they are printed.
export function CustomFieldsEditor({ form }: { form: UseFormReturnType<ClientFormValues> }) {
  const { t } = useTranslation('clients');
  const rows = form.values.custom_fields;
  const used = new Set(rows.map((r) => r.key.trim()));
  const suggestions = SUGGESTED_KEYS.filter((k) => !used.has(k));
  const move = (from: number, to: number) => form.reorderListItem('custom_fields', { from, to });

  return (
    <Stack gap="xs" data-testid="custom-fields">
      {rows.map((row, i) => (
        <Group key={row.uid} gap="xs" align="flex-start" wrap="nowrap" data-testid="custom-field-row">
          <Autocomplete
            aria-label={t('custom.key')}
            placeholder={t('custom.key')}
            data={suggestions}
            w={200}
            data-testid={`custom-key-${i}`}
            {...form.getInputProps(`custom_fields.${i}.key`)}
          />
          <TextInput
            aria-label={t('custom.value')}
            placeholder={t('custom.value')}
            style={{ flex: 1 }}
            data-testid={`custom-value-${i}`}
            {...form.getInputProps(`custom_fields.${i}.value`)}
          />
          <ActionIcon variant="subtle" size="lg" aria-label={t('custom.moveUp')} disabled={i === 0} onClick={() => move(i, i - 1)}>
            <IconArrowUp size={16} />
          </ActionIcon>
          <ActionIcon
            variant="subtle"
            size="lg"
            aria-label={t('custom.moveDown')}
            disabled={i === rows.length - 1}
            onClick={() => move(i, i + 1)}
          >
            <IconArrowDown size={16} />
          </ActionIcon>
          <ActionIcon
            variant="subtle"
            color="red"
            size="lg"
            aria-label={t('custom.remove')}
            onClick={() => form.removeListItem('custom_fields', i)}
            data-testid={`custom-remove-${i}`}
          >
            <IconX size={16} />
          </ActionIcon>
        </Group>
      ))}
      {rows.length === 0 && (
        <Text size="sm" c="dimmed">
          {t('custom.none')}
        </Text>
      )}
      {typeof form.errors.custom_fields === 'string' && (
        <Text size="sm" c="red" data-testid="custom-fields-error">
          {form.errors.custom_fields}
        </Text>
      )}
      <Group gap="xs">
        <Button
          variant="light"
          size="xs"
          leftSection={<IconPlus size={14} />}
          onClick={() => form.insertListItem('custom_fields', fieldRow())}
          data-testid="custom-add"
        >
          {t('custom.add')}
        </Button>
        {!used.has(CUI_KEY) && (
          <Button variant="subtle" size="xs" onClick={() => form.insertListItem('custom_fields', fieldRow(CUI_KEY), 0)}>
            {t('custom.addCui')}
          </Button>
        )}
      </Group>
    </Stack>
  );
}
