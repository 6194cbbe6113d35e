import { describe, expect, it } from 'vitest';
import { createBody, estimate, type InvoiceFormValues, type InvoiceType, lineErrors, lineFromStored, newLine, updateBody, validateInvoice } from './invoiceForm';

function values(overrides: Partial<InvoiceFormValues> = {}): InvoiceFormValues {
  return {
    client_id: '3',
    invoice_series_id: '1',
    invoice_number: ' FC-0007 ',
    issue_date: '2026-12-15',
    invoice_type: 'INVOICE',
    storno_of_invoice_number: 'FC-0001',
    invoice_currency: 'RON',
    exchange_rate: '',
    bank_account_iban: 'RO49AAAA1B31007593840000',
    notes: 'Mulțumim',
    items: [
      newLine({ description: 'Dezvoltare', quantity: '1.234,5', unit: '', unit_price: '85', vat_rate: '19' }),
      newLine({ description: 'Licență', quantity: '2', unit: 'pieces', unit_price: '1.234,56', vat_rate: '5,5' }),
    ],
    ...overrides,
  };
}

describe('line rules', () => {
  it.each<[InvoiceType, Partial<Parameters<typeof newLine>[0]>, Record<string, string>]>([
    ['INVOICE', { description: 'x', quantity: '2', unit_price: '10', vat_rate: '19' }, {}],
    ['INVOICE', { description: ' ', quantity: '0', unit_price: '-1', vat_rate: '19%' }, {
      description: 'errors.required',
      quantity: 'errors.quantityZero',
      unit_price: 'errors.priceNegative',
      vat_rate: 'errors.amount',
    }],
    ['INVOICE', { description: 'x', quantity: '-1', unit_price: '1', vat_rate: '0' }, { quantity: 'errors.quantityNegative' }],
    ['STORNO', { description: 'x', quantity: '1', unit_price: '1', vat_rate: '0' }, { quantity: 'errors.stornoNegative' }],
    ['STORNO', { description: 'x', quantity: '-1,5', unit_price: '1', vat_rate: '100' }, {}],
    ['PROFORMA', { description: 'x', quantity: 'doi', unit_price: '', vat_rate: '101' }, {
      quantity: 'errors.amount',
      unit_price: 'errors.amount',
      vat_rate: 'errors.vatRange',
    }],
  ])('%s %j', (type, line, expected) => {
    expect(lineErrors(newLine(line), type)).toEqual(expected);
  });
});

describe('invoice rules', () => {
  it('names line fields by their position, as the program does', () => {
    const v = values();
    v.items[1]!.quantity = '0';
    expect(validateInvoice(v, 'new', true)).toEqual({ 'items.1.quantity': 'errors.quantityZero' });
  });

  it('asks for a rate only when the currencies differ', () => {
    expect(validateInvoice(values({ exchange_rate: '' }), 'new', false)).toEqual({ exchange_rate: 'errors.amount' });
    expect(validateInvoice(values({ exchange_rate: '0' }), 'new', false)).toEqual({ exchange_rate: 'errors.ratePositive' });
    expect(validateInvoice(values({ exchange_rate: '' }), 'new', true)).toEqual({});
  });

  it('needs the header of a new invoice but not of an issued one', () => {
    const bare = values({ client_id: null, invoice_series_id: null, invoice_number: ' ', items: [], bank_account_iban: null });
    expect(validateInvoice(bare, 'new', true)).toEqual({
      client_id: 'errors.required',
      invoice_series_id: 'errors.required',
      invoice_number: 'errors.required',
      bank_account_iban: 'errors.bankAccount',
      items: 'errors.noLines',
    });
    expect(validateInvoice(bare, 'edit', true)).toEqual({ bank_account_iban: 'errors.bankAccount', items: 'errors.noLines' });
  });

  it('wants the cancelled invoice of a storno', () => {
    const v = values({ invoice_type: 'STORNO', storno_of_invoice_number: '' });
    v.items.forEach((line) => (line.quantity = '-' + line.quantity));
    expect(validateInvoice(v, 'new', true)).toEqual({ storno_of_invoice_number: 'errors.stornoOriginal' });
  });
});

describe('request bodies', () => {
  it('sends typed amounts as numbers and VAT as a fraction', () => {
    expect(createBody(values(), 'RON')).toEqual({
      client_id: 3,
      invoice_series_id: 1,
      invoice_number: 'FC-0007',
      invoice_currency: 'RON',
      exchange_rate: 1,
      notes: 'Mulțumim',
      items: [
        { description: 'Dezvoltare', quantity: 1234.5, unit: 'hours', unit_price: 85, vat_rate: 0.19 },
        { description: 'Licență', quantity: 2, unit: 'pieces', unit_price: 1234.56, vat_rate: 0.055 },
      ],
      issue_date: '2026-12-15',
      invoice_type: 'INVOICE',
      storno_of_invoice_number: null,
      bank_account_iban: 'RO49AAAA1B31007593840000',
    });
  });

  it('sends the rate when prices are in another currency, and the storno reference', () => {
    const body = createBody(values({ exchange_rate: '4,9767', invoice_type: 'STORNO' }), 'EUR');
    expect(body.exchange_rate).toBe(4.9767);
    expect(body.storno_of_invoice_number).toBe('FC-0001');
  });

  it('patches only what may change, leaving an unchanged day alone', () => {
    const stored = { client_id: 3, client_currency: 'EUR', invoice_currency: 'RON', issue_date: '2026-12-15T10:22:00' };
    const same = updateBody(values({ exchange_rate: '5,1' }), stored);
    expect(same).toEqual({
      client_id: 3,
      exchange_rate: 5.1,
      issue_date: null,
      items: createBody(values(), 'RON').items,
      bank_account_iban: 'RO49AAAA1B31007593840000',
    });
    expect(updateBody(values({ issue_date: '2026-12-16' }), stored).issue_date).toBe('2026-12-16');
    expect(updateBody(values(), { ...stored, client_currency: 'RON' }).exchange_rate).toBeNull();
  });

  it('shows stored lines the way they are typed back', () => {
    const line = lineFromStored({ description: 'A', quantity: 1234.5, unit: 'days', unit_price: 0.125, vat_rate: 0.19 });
    expect(line).toMatchObject({ quantity: '1.234,5', unit_price: '0,125', vat_rate: '19', unit: 'days' });
  });
});

describe('live estimate', () => {
  it('totals the readable lines and says when one is left out', () => {
    const v = values();
    const full = estimate(v.items);
    // 1234.5 × 85 = 104932.50, VAT 19 % = 19937.18; 2 × 1234.56 = 2469.12, VAT 5,5 % = 135.80.
    expect(full.totals).toEqual({ subtotal: 107401.62, total_vat: 20072.98, total_amount: 127474.6 });
    expect(full.complete).toBe(true);
    v.items[1]!.unit_price = 'abc';
    const partial = estimate(v.items);
    expect(partial.totals.total_amount).toBe(124869.68);
    expect(partial.lines[1]).toBeNull();
    expect(partial.complete).toBe(false);
  });
});
