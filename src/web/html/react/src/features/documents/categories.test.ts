import { describe, expect, it } from 'vitest';
import { CATEGORIES, downloadUrl, excludeAllBut, matchesText } from './categories';

describe('excludeAllBut', () => {
  it('leaves nothing out without a category', () => expect(excludeAllBut(null)).toBeUndefined());
  it('leaves out every other category', () => {
    const excluded = excludeAllBut('statement')!.split(',');
    expect(excluded).not.toContain('statement');
    expect(excluded.length).toBe(CATEGORIES.length - 1);
  });
});

describe('downloadUrl', () => {
  it('serves every kind of document by its id', () =>
    expect(downloadUrl({ id: 7 })).toBe('/api/documents/7/download'));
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
