import { TextInput, type TextInputProps } from '@mantine/core';
import { formatDecimal } from '@/common/helpers/format';

// An amount typed the Romanian way ("1.234,56"); the form keeps the text and parses it on submit
// with parseAmount, so what the user typed is never rewritten under their cursor.
export function AmountInput(props: TextInputProps) {
  return <TextInput inputMode="decimal" autoComplete="off" {...props} />;
}

// The text an amount input starts with for a stored number.
export function amountText(value: number | null | undefined, min = 0, max = 6): string {
  return value === null || value === undefined ? '' : formatDecimal(value, min, max);
}
