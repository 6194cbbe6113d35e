import { ActionIcon, Autocomplete, Button, Group, Table, Text, TextInput } from '@mantine/core';
import type { UseFormReturnType } from '@mantine/form';
import { IconPlus, IconTrash } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AmountInput } from '@/common/components/AmountInput';
import { formatMoney } from '@/common/helpers/format';
import { type Estimate, type InvoiceFormValues, type LineValues, newLine } from '../invoiceForm';

// Units the e-Factura XML knows by name; any other text is allowed too.
const UNITS = ['hours', 'days', 'pieces', 'service'];

interface Props {
  form: UseFormReturnType<InvoiceFormValues>;
  currency: string; // of the prices
  estimate: Estimate;
  lineDefaults: Partial<LineValues>;
}

// The lines of the invoice as a grid of inputs: Tab walks through them, a new line takes the
// focus, and Alt+N (from anywhere in the form) adds one.
export function LineItemsEditor({ form, currency, estimate, lineDefaults }: Props) {
  const { t } = useTranslation('invoices');
  const items = form.values.items;
  const [focusKey, setFocusKey] = useState<string | null>(null);

  useEffect(() => {
    if (!focusKey) return;
    document.querySelector<HTMLInputElement>(`[data-line-key="${focusKey}"]`)?.focus();
    setFocusKey(null);
  }, [focusKey]);

  const add = () => {
    const line = newLine(lineDefaults);
    form.insertListItem('items', line);
    setFocusKey(line.key);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.altKey && !e.ctrlKey && !e.metaKey && e.code === 'KeyN') {
        e.preventDefault();
        add();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const remove = (index: number) => {
    form.removeListItem('items', index);
    // Keep the focus in the grid for keyboard users.
    const next = items[index + 1] ?? items[index - 1];
    if (next) setFocusKey(next.key);
  };

  return (
    <div>
      <Table.ScrollContainer minWidth={860}>
        <Table verticalSpacing={4} data-testid="invoice-lines">
          <Table.Thead>
            <Table.Tr>
              <Table.Th w={32}>#</Table.Th>
              <Table.Th>{t('line.description')}</Table.Th>
              <Table.Th w={110}>{t('line.quantity')}</Table.Th>
              <Table.Th w={120}>{t('line.unit')}</Table.Th>
              <Table.Th w={140}>{t('line.unitPrice', { currency })}</Table.Th>
              <Table.Th w={90}>{t('line.vatRate')}</Table.Th>
              <Table.Th w={140} ta="right">
                {t('line.amount')}
              </Table.Th>
              <Table.Th w={40} />
            </Table.Tr>
          </Table.Thead>
          <Table.Tbody>
            {items.map((line, i) => {
              const amounts = estimate.lines[i];
              const n = i + 1;
              return (
                <Table.Tr key={line.key} data-testid={`line-${i}`} style={{ verticalAlign: 'top' }}>
                  <Table.Td pt={10}>{n}</Table.Td>
                  <Table.Td>
                    <TextInput
                      aria-label={`${t('line.description')} ${n}`}
                      data-line-key={line.key}
                      data-testid={`line-${i}-description`}
                      {...form.getInputProps(`items.${i}.description`)}
                    />
                  </Table.Td>
                  <Table.Td>
                    <AmountInput
                      aria-label={`${t('line.quantity')} ${n}`}
                      data-testid={`line-${i}-quantity`}
                      {...form.getInputProps(`items.${i}.quantity`)}
                    />
                  </Table.Td>
                  <Table.Td>
                    <Autocomplete
                      aria-label={`${t('line.unit')} ${n}`}
                      data={UNITS}
                      data-testid={`line-${i}-unit`}
                      {...form.getInputProps(`items.${i}.unit`)}
                    />
                  </Table.Td>
                  <Table.Td>
                    <AmountInput
                      aria-label={`${t('line.unitPrice', { currency })} ${n}`}
                      data-testid={`line-${i}-unit_price`}
                      {...form.getInputProps(`items.${i}.unit_price`)}
                    />
                  </Table.Td>
                  <Table.Td>
                    <AmountInput
                      aria-label={`${t('line.vatRate')} ${n}`}
                      data-testid={`line-${i}-vat_rate`}
                      {...form.getInputProps(`items.${i}.vat_rate`)}
                    />
                  </Table.Td>
                  <Table.Td ta="right" pt={10} data-testid={`line-${i}-subtotal`} style={{ whiteSpace: 'nowrap' }}>
                    {amounts ? formatMoney(amounts.subtotal, currency) : '—'}
                  </Table.Td>
                  <Table.Td>
                    <ActionIcon
                      variant="subtle"
                      color="red"
                      mt={4}
                      aria-label={t('line.remove', { n })}
                      data-testid={`line-${i}-remove`}
                      onClick={() => remove(i)}
                    >
                      <IconTrash size={16} />
                    </ActionIcon>
                  </Table.Td>
                </Table.Tr>
              );
            })}
          </Table.Tbody>
        </Table>
      </Table.ScrollContainer>
      {items.length === 0 && (
        <Text c={form.errors.items ? 'red' : 'dimmed'} size="sm" py="xs">
          {form.errors.items ?? t('line.none')}
        </Text>
      )}
      <Group justify="space-between" mt="xs">
        <Button variant="light" leftSection={<IconPlus size={16} />} onClick={add} data-testid="add-line">
          {t('line.add')}
        </Button>
        <Text size="xs" c="dimmed">
          {t('line.keyboardHint')}
        </Text>
      </Group>
    </div>
  );
}
