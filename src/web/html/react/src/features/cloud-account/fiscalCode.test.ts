import { describe, expect, it } from 'vitest';
import { fiscalCode, isWebAddress } from './fiscalCode';

describe('fiscalCode', () => {
  it.each([
    ['RO12345678', '12345678'],
    ['RO 12345678', '12345678'],
    [' 12345678 ', '12345678'],
    ['ORO123', '123'],
    ['', ''],
    [null, ''],
  ])('%s → %s', (cui, expected) => expect(fiscalCode(cui)).toBe(expected));
});

describe('isWebAddress', () => {
  it.each([
    ['https://logincert.anaf.ro/authorize?x=1', true],
    ['http://127.0.0.1:9000/a', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['not a url', false],
  ])('%s → %s', (url, expected) => expect(isWebAddress(url)).toBe(expected));
});
