import { expect, it } from 'vitest';
import { categoryLabel, categoryOptions } from './categoryOptions';

it('shows subcategories under their parent as "Parent / Child"', () => {
  const list = [
    { id: 1, name: 'Auto', parent_id: null },
    { id: 3, name: 'Birou', parent_id: null },
    { id: 2, name: 'Combustibil', parent_id: 1 },
    { id: 5, name: 'Orfan', parent_id: 99 },
  ];
  expect(categoryOptions(list).map((o) => o.label)).toEqual(['Auto', 'Auto / Combustibil', 'Birou', 'Orfan']);
  expect(categoryLabel(list, 2)).toBe('Auto / Combustibil');
  expect(categoryLabel(list, null)).toBeNull();
});
