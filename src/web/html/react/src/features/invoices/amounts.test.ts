import { describe, expect, it } from 'vitest';
import { convertTotals, fractionToPercent, invoiceTotals, lineAmounts, percentToFraction } from './amounts';

describe('line amounts', () => {
  it.each<[number | string, number | string, number | string, number, number, number]>([
    // Binary floats would round these down: 2.675 and 1.005 are ties here.
    [1, 2.675, 0, 2.68, 0, 2.68],
    [1, 1.005, 0, 1.01, 0, 1.01],
    [1, -2.675, 0, -2.68, 0, -2.68],
    [0.5, 0.01, 0, 0.01, 0, 0.01],
    [3, 33.333, 0.19, 100, 19, 119],
    [10, 85, 0.19, 850, 161.5, 1011.5],
    [-10, 85, 0.19, -850, -161.5, -1011.5],
    // VAT is taken on the rounded subtotal: 0.125 -> 0.13, × 0.5 = 0.065 -> 0.07.
    [0.5, 0.25, 0.5, 0.13, 0.07, 0.2],
    [1234.56, 1, 0.21, 1234.56, 259.26, 1493.82],
    // Products keep 28 significant digits before the cents: this one is just under
    // 0.005 exactly, but 0.005 at that precision, so it rounds up.
    ['0.09999999999999999', '0.050000000000000005', 0, 0.01, 0, 0.01],
  ])('%s × %s at VAT %s', (quantity, unit_price, vat_rate, subtotal, vat_amount, total) => {
    expect(lineAmounts({ quantity, unit_price, vat_rate })).toEqual({ subtotal, vat_amount, total });
  });
});

describe('invoice totals', () => {
  it('adds the rounded line amounts, VAT rounded per line', () => {
    // Each line's VAT is 0.0019 -> 0.00; on the total it would have been 0.01.
    const lines = Array.from({ length: 5 }, () => ({ quantity: 1, unit_price: 0.01, vat_rate: 0.19 }));
    expect(invoiceTotals(lines)).toEqual({ subtotal: 0.05, total_vat: 0, total_amount: 0.05 });
  });

  it('has no binary noise in sums', () => {
    const lines = [
      { quantity: 1, unit_price: 0.1, vat_rate: 0 },
      { quantity: 1, unit_price: 0.2, vat_rate: 0 },
    ];
    expect(invoiceTotals(lines).total_amount).toBe(0.3);
  });

  it('is zero without lines', () => {
    expect(invoiceTotals([])).toEqual({ subtotal: 0, total_vat: 0, total_amount: 0 });
  });
});

describe('converted totals', () => {
  it.each<[string, string, number | string, [number, number, number], [number, number, number]]>([
    // Each figure converted by itself: 0.08 + 0.02 is not 0.09.
    ['EUR', 'RON', 1.5, [0.05, 0.01, 0.06], [0.08, 0.02, 0.09]],
    ['EUR', 'RON', 4.97, [850, 161.5, 1011.5], [4224.5, 802.66, 5027.16]],
    ['RON', 'RON', 4.97, [850, 161.5, 1011.5], [850, 161.5, 1011.5]],
    // Currency codes compare exactly.
    ['eur', 'EUR', 2, [10, 1, 11], [20, 2, 22]],
  ])('%s to %s at %s', (from, to, rate, [subtotal, total_vat, total_amount], expected) => {
    expect(convertTotals({ subtotal, total_vat, total_amount }, from, to, rate)).toEqual({
      subtotal: expected[0],
      total_vat: expected[1],
      total_amount: expected[2],
    });
  });
});

describe('VAT percentages', () => {
  it.each([
    [19, 0.19],
    [21, 0.21],
    [5.5, 0.055],
    [19.6, 0.196],
    [0, 0],
    [100, 1],
  ])('%s %% is %s', (percent, fraction) => {
    expect(percentToFraction(percent)).toBe(fraction);
    expect(fractionToPercent(fraction)).toBe(percent);
  });
});
