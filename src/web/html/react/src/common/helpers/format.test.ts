import { describe, expect, it } from 'vitest';
import { formatBytes, formatDate, formatDateTime, formatDecimal, formatMoney, formatNumber } from './format';

describe('Romanian formats', () => {
  it.each([
    [1234.56, 'RON', '1.234,56 lei'],
    [1234567.5, 'EUR', '1.234.567,50 EUR'],
    [0, 'RON', '0,00 lei'],
    [-5027.16, 'ron', '-5.027,16 lei'],
    [999.999, 'RON', '1.000,00 lei'],
    [-0.001, 'RON', '0,00 lei'],
  ])('money %s %s', (value, currency, expected) => {
    expect(formatMoney(value, currency)).toBe(expected);
  });

  it.each([
    [4.9767, 0, 4, '4,9767'],
    [2, 0, 4, '2'],
    [1500.5, 0, 2, '1.500,5'],
    [19, 2, 2, '19,00'],
    [10, 0, 0, '10'],
    [0, 0, 0, '0'],
    [1500.4, 0, 0, '1.500'],
  ])('decimal %s', (value, min, max, expected) => {
    expect(formatDecimal(value, min, max)).toBe(expected);
  });

  it('numbers from text and empty values', () => {
    expect(formatNumber('850.0')).toBe('850,00');
    expect(formatNumber(null)).toBe('');
    expect(formatMoney(undefined)).toBe('');
  });

  it.each([
    ['2026-12-15', '15.12.2026'],
    ['2026-01-05T00:00:00', '05.01.2026'],
    ['2026-03-01T10:00:00+02:00', '01.03.2026'],
    ['', ''],
    [null, ''],
  ])('date %s', (value, expected) => {
    expect(formatDate(value)).toBe(expected);
  });

  it('date-times keep the program\'s local time', () => {
    expect(formatDateTime('2025-07-20T14:22:00.123+03:00')).toBe('20.07.2025 14:22');
  });

  it('sizes', () => {
    expect(formatBytes(512)).toBe('512 B');
    expect(formatBytes(12_595)).toBe('12,3 KB');
    expect(formatBytes(5 * 1024 * 1024)).toBe('5 MB');
  });
});
