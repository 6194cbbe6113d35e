import { amountText } from '@/common/components/AmountInput';
import { parseAmount } from '@/common/helpers/parse';
import type { Client, ClientInput } from '../hooks';

// One named text of a client (its fiscal code, say), in the order the user arranged them.
export interface CustomFieldRow {
  uid: string; // keeps React rows stable while keys are renamed or moved
  key: string;
  value: string;
}

// The key every Romanian client needs on an invoice; offered first.
export const CUI_KEY = 'CUI';
export const REG_COM_KEY = 'Nr. Reg. Com.';
export const SUGGESTED_KEYS = [CUI_KEY, REG_COM_KEY, 'IBAN', 'Banca'];

let nextUid = 0;
export function fieldRow(key = '', value = ''): CustomFieldRow {
  nextUid += 1;
  return { uid: `cf${nextUid}`, key, value };
}

// The form holds amounts as typed text and custom fields as an ordered list of rows.
export type ClientFormValues = Omit<ClientInput, 'hourly_rate' | 'payment_due_days' | 'custom_fields'> & {
  hourly_rate: string;
  payment_due_days: number | string;
  custom_fields: CustomFieldRow[];
};

export const DEFAULT_COLORS = { background_color: '#f8f9fa', accent_color: '#007bff' };

export function emptyClientValues(): ClientFormValues {
  return {
    name: '',
    description: '',
    address: '',
    // e-Factura accepts only clients whose country reads RO or Romania.
    country: 'RO',
    county: '',
    state: '',
    region: '',
    city: '',
    contact_person: '',
    email: '',
    phone: '',
    hourly_rate: '',
    currency: 'RON',
    payment_due_days: 30,
    notes: '',
    ...DEFAULT_COLORS,
    custom_fields: [fieldRow(CUI_KEY)],
  };
}

export function clientValues(client: Client): ClientFormValues {
  const { id: _id, is_active: _active, hourly_rate, payment_due_days, custom_fields, ...rest } = client;
  const rows = Object.entries((custom_fields ?? {}) as Record<string, string>).map(([k, v]) => fieldRow(k, v));
  return {
    ...rest,
    hourly_rate: hourly_rate ? amountText(hourly_rate) : '',
    payment_due_days,
    custom_fields: rows.length > 0 ? rows : [fieldRow(CUI_KEY)],
  };
}

// The rows as the program's mapping, in their order; rows left blank are dropped.
export function customFieldsObject(rows: CustomFieldRow[]): Record<string, string> {
  const out: Record<string, string> = {};
  for (const row of rows) {
    const key = row.key.trim();
    const value = row.value.trim();
    if (key && value) out[key] = value;
  }
  return out;
}

export type RowProblem = 'keyRequired' | 'keyRepeated';

// Problems the program would not report on its own: a value without a name, a name used twice.
export function customFieldProblems(rows: CustomFieldRow[]): Record<string, RowProblem> {
  const problems: Record<string, RowProblem> = {};
  const seen = new Set<string>();
  rows.forEach((row, i) => {
    const key = row.key.trim();
    if (!key) {
      if (row.value.trim()) problems[`custom_fields.${i}.key`] = 'keyRequired';
      return;
    }
    if (seen.has(key)) problems[`custom_fields.${i}.key`] = 'keyRepeated';
    seen.add(key);
  });
  return problems;
}

// The whole client as the program replaces it.
export function clientInput(values: ClientFormValues): ClientInput {
  const days = values.payment_due_days;
  return {
    ...values,
    name: values.name.trim(),
    address: values.address.trim(),
    hourly_rate: parseAmount(values.hourly_rate) ?? 0,
    payment_due_days: typeof days === 'number' ? days : days.trim() === '' ? 30 : Number(days),
    // Colours are optional: a cleared one goes back to the program's own.
    background_color: values.background_color.trim() || DEFAULT_COLORS.background_color,
    accent_color: values.accent_color.trim() || DEFAULT_COLORS.accent_color,
    custom_fields: customFieldsObject(values.custom_fields),
  };
}

// A stored currency outside the usual list stays choosable rather than showing blank.
export function withCurrent(options: string[], current: string): string[] {
  return !current || options.includes(current) ? options : [current, ...options];
}

// The fiscal code as typed in its row; empty when the client has none.
export function cuiOf(rows: CustomFieldRow[]): string {
  return rows.find((r) => r.key.trim() === CUI_KEY)?.value ?? '';
}

// The rows with `key` holding `value`: its row rewritten in place, or a new row at the end.
export function withCustomField(rows: CustomFieldRow[], key: string, value: string): CustomFieldRow[] {
  const at = rows.findIndex((r) => r.key.trim() === key);
  if (at >= 0) return rows.map((r, i) => (i === at ? { ...r, value } : r));
  const blank = rows.findIndex((r) => !r.key.trim() && !r.value.trim());
  if (blank >= 0) return rows.map((r, i) => (i === blank ? { ...r, key, value } : r));
  return [...rows, fieldRow(key, value)];
}
