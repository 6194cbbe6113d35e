import { describe, expect, it } from 'vitest';
import { documentFormatFor, monthsToReach, previousMonth, uploadOrder } from './files';

describe('documentFormatFor', () => {
  it.each([
    ['extras.csv', 'csv'],
    ['EXTRAS.CSV', 'csv'],
    ['extras.noiembrie.pdf', 'pdf'],
    ['revolut.xml', 'xml'],
    ['bt.sta', 'mt940'],
    ['bt.940', 'mt940'],
    ['bt.TXT', 'mt940'],
    ['bt.mt940', 'mt940'],
    ['extrase.zip', 'mt940'],
    ['scrisoare.docx', 'docx'],
    ['fara-extensie', ''],
  ])('%s -> %s', (name, format) => expect(documentFormatFor(name)).toBe(format));
});

describe('uploadOrder', () => {
  it('sends statements before archive copies and keeps the order within each group', () => {
    const items = ['a.pdf', 'b.csv', 'c.xml', 'd.sta', 'e.docx'].map((n) => ({ n, format: documentFormatFor(n) }));
    expect(uploadOrder(items).map((i) => i.n)).toEqual(['b.csv', 'd.sta', 'e.docx', 'a.pdf', 'c.xml']);
  });
});

describe('months', () => {
  const today = new Date(2026, 0, 15); // 15 January 2026
  it('takes the previous month across a year boundary', () => expect(previousMonth(today)).toBe('2025-12'));
  it.each([
    ['2026-01', 1],
    ['2025-12', 2],
    ['2024-01', 25],
    ['2026-03', 1],
    ['bogus', 1],
  ])('%s needs %i months', (month, n) => expect(monthsToReach(month, today)).toBe(n));
});
