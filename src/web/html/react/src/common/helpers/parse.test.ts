import { describe, expect, it } from 'vitest';
import { parseAmount, parseDate } from './parse';

describe('typed amounts', () => {
  it.each<[string | number, number | null]>([
    ['1.234,56', 1234.56],
    ['1234,56', 1234.56],
    ['1234.56', 1234.56],
    ['1 234,56 lei', 1234.56],
    ['1.234', 1234],
    ['1.234.567', 1234567],
    ['12.5', 12.5],
    ['0.125', 0.125],
    ['4,9767', 4.9767],
    ['-10,5', -10.5],
    ['19', 19],
    [',5', 0.5],
    ['', null],
    ['abc', null],
    ['1,2,3', null],
    ['12.34.5', null],
    ['1.23,4', null],
    ['1e5', null],
    ['Infinity', null],
    [7, 7],
  ])('%s -> %s', (text, expected) => {
    expect(parseAmount(text)).toBe(expected);
  });
});

describe('typed dates', () => {
  it.each<[string, string | null]>([
    ['15.12.2026', '2026-12-15'],
    ['5.1.2026', '2026-01-05'],
    ['15/12/2026', '2026-12-15'],
    ['2026-12-15', '2026-12-15'],
    ['29.02.2024', '2024-02-29'],
    ['29.02.2026', null],
    ['31.04.2026', null],
    ['15.13.2026', null],
    ['00.12.2026', null],
    ['12.2026', null],
    ['', null],
  ])('%s -> %s', (text, expected) => {
    expect(parseDate(text)).toBe(expected);
  });
});
