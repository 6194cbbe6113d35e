import { describe, expect, it } from 'vitest';
import { countyOptions, isLookupCandidate, rateBetween, registerCode } from './lookup';

describe('registerCode', () => {
  it.each([
    ['RO12345678', '12345678'],
    ['ro 1234 5678', '12345678'],
    [' 12345678 ', '12345678'],
  ])('%s -> %s', (typed, code) => expect(registerCode(typed)).toBe(code));

  it('asks only for codes made of digits', () => {
    expect(isLookupCandidate('RO12345678')).toBe(true);
    expect(isLookupCandidate('1')).toBe(false);
    expect(isLookupCandidate('J40/1/2020')).toBe(false);
    expect(isLookupCandidate('')).toBe(false);
  });
});

describe('rateBetween', () => {
  const rates = { EUR: 4.9735, USD: 4.5512 };
  it.each([
    ['EUR', 'RON', 4.9735],
    ['RON', 'EUR', 0.201066],
    ['EUR', 'USD', 1.092789],
    ['RON', 'RON', 1],
  ])('%s -> %s', (from, to, rate) => expect(rateBetween(from, to, rates)).toBe(rate));

  it('has no rate for a currency the page does not list', () => {
    expect(rateBetween('GBP', 'RON', rates)).toBeNull();
    expect(rateBetween('RON', 'GBP', {})).toBeNull();
  });
});

describe('countyOptions', () => {
  it('keeps a stored county that is not on the list', () => {
    expect(countyOptions(['Alba', 'Cluj'], 'Sector 3')).toEqual(['Sector 3', 'Alba', 'Cluj']);
    expect(countyOptions(['Alba', 'Cluj'], 'Cluj')).toEqual(['Alba', 'Cluj']);
    expect(countyOptions(['Alba'], '  ')).toEqual(['Alba']);
  });
});
