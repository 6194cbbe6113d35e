// What the invoice editor holds and how it becomes a request: amounts stay the text the user
// typed ("1.234,56") until they are sent, VAT rates are typed as percentages.
import { parseAmount } from '@/common/helpers/parse';
import { amountText } from '@/common/components/AmountInput';
import { fractionToPercent, invoiceTotals, lineAmounts, percentToFraction, type LineInput, type Totals } from './amounts';

export const INVOICE_TYPES = ['INVOICE', 'PROFORMA', 'STORNO'] as const;
export type InvoiceType = (typeof INVOICE_TYPES)[number];

export interface LineValues {
  key: string; // React key only; never sent
  description: string;
  quantity: string;
  unit: string;
  unit_price: string;
  vat_rate: string; // percent
}

export interface InvoiceFormValues {
  client_id: string | null;
  invoice_series_id: string | null;
  invoice_number: string;
  issue_date: string | null;
  invoice_type: InvoiceType;
  storno_of_invoice_number: string;
  invoice_currency: string;
  exchange_rate: string;
  bank_account_iban: string | null;
  notes: string;
  items: LineValues[];
}

// A line as the program reads it.
export interface LineBody {
  description: string;
  quantity: number;
  unit: string;
  unit_price: number;
  vat_rate: number;
}

export const DEFAULT_UNIT = 'hours';

let nextKey = 0;
export function newLine(defaults: Partial<LineValues> = {}): LineValues {
  nextKey += 1;
  return { key: `line-${nextKey}`, description: '', quantity: '1', unit: DEFAULT_UNIT, unit_price: '', vat_rate: '0', ...defaults };
}

export function lineFromStored(line: { description: string; quantity: number; unit: string; unit_price: number; vat_rate: number }): LineValues {
  return newLine({
    description: line.description,
    quantity: amountText(line.quantity),
    unit: line.unit,
    unit_price: amountText(line.unit_price),
    vat_rate: amountText(fractionToPercent(line.vat_rate)),
  });
}

// The line as numbers, or null while something in it does not read as a number.
export function lineNumbers(line: LineValues): LineInput | null {
  const quantity = parseAmount(line.quantity);
  const unit_price = parseAmount(line.unit_price);
  const percent = parseAmount(line.vat_rate);
  if (quantity === null || unit_price === null || percent === null) return null;
  return { quantity, unit_price, vat_rate: percentToFraction(percent) };
}

export function lineBody(line: LineValues): LineBody {
  const n = lineNumbers(line);
  if (!n) throw new Error('line is not valid');
  return {
    description: line.description.trim(),
    quantity: n.quantity as number,
    unit: line.unit.trim() || DEFAULT_UNIT,
    unit_price: n.unit_price as number,
    vat_rate: n.vat_rate as number,
  };
}

export interface Estimate {
  lines: (ReturnType<typeof lineAmounts> | null)[];
  totals: Totals;
  complete: boolean; // every line could be read
}

// The live totals of the editor, computed from the lines that can be read.
export function estimate(items: LineValues[]): Estimate {
  const numbers = items.map(lineNumbers);
  const readable = numbers.filter((n): n is LineInput => n !== null);
  return {
    lines: numbers.map((n) => (n ? lineAmounts(n) : null)),
    totals: invoiceTotals(readable),
    complete: readable.length === items.length,
  };
}

// Messages are translation keys of the invoices namespace.
export type LineErrors = Partial<Record<'description' | 'quantity' | 'unit_price' | 'vat_rate', string>>;

// The rules the program applies to a line and to the sign of quantities, checked before
// sending so the user sees them beside the field.
export function lineErrors(line: LineValues, type: InvoiceType): LineErrors {
  const errors: LineErrors = {};
  if (!line.description.trim()) errors.description = 'errors.required';
  const quantity = parseAmount(line.quantity);
  if (quantity === null) errors.quantity = 'errors.amount';
  else if (quantity === 0) errors.quantity = 'errors.quantityZero';
  else if (type === 'STORNO' && quantity > 0) errors.quantity = 'errors.stornoNegative';
  else if (type !== 'STORNO' && quantity < 0) errors.quantity = 'errors.quantityNegative';
  const price = parseAmount(line.unit_price);
  if (price === null) errors.unit_price = 'errors.amount';
  else if (price < 0) errors.unit_price = 'errors.priceNegative';
  const percent = parseAmount(line.vat_rate);
  if (percent === null) errors.vat_rate = 'errors.amount';
  else if (percent < 0 || percent > 100) errors.vat_rate = 'errors.vatRange';
  return errors;
}

// Form-path errors ("items.2.quantity") for every field that breaks a rule.
// The exchange rate matters only when the two currencies differ.
export function validateInvoice(values: InvoiceFormValues, mode: 'new' | 'edit', sameCurrency: boolean): Record<string, string> {
  const errors: Record<string, string> = {};
  if (mode === 'new') {
    if (!values.client_id) errors.client_id = 'errors.required';
    if (!values.invoice_series_id) errors.invoice_series_id = 'errors.required';
    if (!values.invoice_number.trim()) errors.invoice_number = 'errors.required';
    if (values.invoice_type === 'STORNO' && !values.storno_of_invoice_number.trim())
      errors.storno_of_invoice_number = 'errors.stornoOriginal';
  }
  if (!values.issue_date) errors.issue_date = 'errors.date';
  if (!values.bank_account_iban) errors.bank_account_iban = 'errors.bankAccount';
  if (!sameCurrency) {
    const rate = parseAmount(values.exchange_rate);
    if (rate === null) errors.exchange_rate = 'errors.amount';
    else if (rate <= 0) errors.exchange_rate = 'errors.ratePositive';
  }
  if (values.items.length === 0) errors.items = 'errors.noLines';
  values.items.forEach((line, i) => {
    for (const [field, message] of Object.entries(lineErrors(line, values.invoice_type)))
      errors[`items.${i}.${field}`] = message;
  });
  return errors;
}

// The body of POST /api/invoices.
export function createBody(values: InvoiceFormValues, clientCurrency: string) {
  const sameCurrency = values.invoice_currency === clientCurrency;
  return {
    client_id: Number(values.client_id),
    invoice_series_id: Number(values.invoice_series_id),
    invoice_number: values.invoice_number.trim(),
    invoice_currency: values.invoice_currency,
    exchange_rate: sameCurrency ? 1 : (parseAmount(values.exchange_rate) as number),
    notes: values.notes,
    items: values.items.map(lineBody),
    issue_date: values.issue_date,
    invoice_type: values.invoice_type,
    storno_of_invoice_number: values.invoice_type === 'STORNO' ? values.storno_of_invoice_number.trim() : null,
    // Validation refuses the form without an account, so it is always there by now.
    bank_account_iban: values.bank_account_iban ?? '',
  };
}

// The body of PATCH /api/invoices-db/{id}: what may change after issue. The client id only
// gives the payment term for a new due date; the invoice keeps its own client.
// An unchanged issue day is not sent, so an issue time of day and the due date stay as stored.
export function updateBody(
  values: InvoiceFormValues,
  invoice: { client_id: number; client_currency: string; invoice_currency: string; issue_date: string },
) {
  return {
    client_id: invoice.client_id,
    exchange_rate: invoice.client_currency === invoice.invoice_currency ? null : (parseAmount(values.exchange_rate) as number),
    issue_date: values.issue_date === invoice.issue_date.slice(0, 10) ? null : values.issue_date,
    items: values.items.map(lineBody),
    bank_account_iban: values.bank_account_iban,
  };
}
