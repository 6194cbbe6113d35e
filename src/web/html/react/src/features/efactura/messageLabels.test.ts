import { describe, expect, it } from 'vitest';
import { typeKey } from './messageLabels';

describe('typeKey', () => {
  it.each([
    ['FACTURA PRIMITA', 'received'],
    ['Factura trimisa ', 'sent'],
    ['ERORI FACTURA', 'errors'],
    ['RASPUNS NECUNOSCUT', null],
  ])('%s → %s', (type, key) => expect(typeKey(type)).toBe(key));
});
