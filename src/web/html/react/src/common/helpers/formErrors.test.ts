import { describe, expect, it } from 'vitest';
import { mapIssuesToFields } from './formErrors';

describe('422 answers on form fields', () => {
  it('maps body fields, nested lines, and keeps the rest', () => {
    const { fields, rest } = mapIssuesToFields([
      { type: 'missing', loc: ['body', 'name'], msg: 'Field required' },
      { type: 'float_parsing', loc: ['body', 'items', 1, 'quantity'], msg: 'Input should be a valid number' },
      { type: 'missing', loc: ['body', 'name'], msg: 'second message for the same field' },
      { type: 'int_parsing', loc: ['path', 'client_id'], msg: 'Input should be a valid integer' },
      { type: 'json_invalid', loc: ['body', 12], msg: 'JSON decode error' },
      { type: 'missing', loc: ['body'], msg: 'Field required' },
    ]);
    expect(fields).toEqual({ name: 'Field required', 'items.1.quantity': 'Input should be a valid number' });
    expect(rest.map((i) => i.loc[0])).toEqual(['path', 'body', 'body']);
  });
});
