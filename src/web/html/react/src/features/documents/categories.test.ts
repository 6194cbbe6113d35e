import { describe, expect, it } from 'vitest';
import { CATEGORIES, downloadUrl, excludeAllBut, matchesText } from './categories';

const doc = (category: string, entity_id: string, filename: string, file_type: string) => ({
  id: 7,
  category,
  entity_id,
  filename,
  file_type,
});

describe('excludeAllBut', () => {
  it('leaves nothing out without a category', () => expect(excludeAllBut(null)).toBeUndefined());
  it('leaves out every other category', () => {
    const excluded = excludeAllBut('statement')!.split(',');
    expect(excluded).not.toContain('statement');
    expect(excluded.length).toBe(CATEGORIES.length - 1);
  });
});

describe('downloadUrl', () => {
  it.each([
    [doc('invoice', 'F-1', 'F-1.pdf', 'pdf'), '/api/invoices/F-1/file/pdf'],
    [doc('invoice', 'F-1', 'F-1.xml', 'xml'), '/api/invoices/F-1/file/xml'],
    [doc('invoice', 'A B/3', 'A B/3.pdf', 'pdf'), '/api/invoices/A%20B%2F3/file/pdf'],
    // Only the generated files are served by invoice number and format.
    [doc('invoice', 'F-1', 'altceva.pdf', 'pdf'), null],
    [doc('client', '12', 'contract.txt', 'txt'), '/api/clients/12/documents/7/download'],
    [doc('statement', '2026-11', 'extras.csv', 'csv'), null],
    [doc('contract', '3', 'anexa.pdf', 'pdf'), null],
    [doc('transaction_attachment', 'transaction_4', 'bon.jpg', 'jpg'), null],
  ])('%o -> %s', (d, url) => expect(downloadUrl(d)).toBe(url));
});

describe('matchesText', () => {
  it.each([
    ['', true],
    ['  ', true],
    ['EXTRAS', true],
    ['2026-11', true],
    ['factura', false],
  ])('"%s" -> %s', (text, expected) =>
    expect(matchesText({ filename: 'extras-ing.csv', entity_id: '2026-11' }, text)).toBe(expected));
});
