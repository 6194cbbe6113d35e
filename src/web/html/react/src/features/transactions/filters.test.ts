import { describe, expect, it } from 'vitest';
import { matches, NO_CATEGORY, NO_FILTERS, normalizeFilters, tagsOf } from './filters';

const rows = [
  { id: 1, amount: 2500, beneficiary_name: 'Client Exemplu SRL', transaction_details: 'Plata factura', category_id: 7, tags: ['client'] },
  { id: 2, amount: -320.45, beneficiary_name: 'Furnizor Test SRL', transaction_details: 'Abonament ȘCOALĂ', category_id: null, tags: [] },
  { id: 3, amount: -58.9, beneficiary_name: 'ING Bank', transaction_details: 'Comision', category_id: 8, tags: ['banca', 'client'] },
];

describe('transaction filters', () => {
  it.each([
    [{}, [1, 2, 3]],
    [{ direction: 'in' }, [1]],
    [{ direction: 'out' }, [2, 3]],
    [{ text: 'școală' }, [2]],
    [{ text: ' ing ' }, [3]],
    [{ category: '7' }, [1]],
    [{ category: NO_CATEGORY }, [2]],
    [{ tag: 'client' }, [1, 3]],
    [{ tag: 'client', direction: 'out' }, [3]],
  ] as const)('%o keeps %o', (patch, expected) => {
    const f = { ...NO_FILTERS, ...patch };
    expect(rows.filter((r) => matches(r, f)).map((r) => r.id)).toEqual(expected);
  });

  it('fills what an older screen did not remember', () => {
    expect(normalizeFilters({ text: 'x', direction: 'sideways' as never })).toEqual({ ...NO_FILTERS, text: 'x' });
  });

  it('offers every tag once, in order', () => {
    expect(tagsOf(rows)).toEqual(['banca', 'client']);
  });
});
