import { describe, expect, it } from 'vitest';
import { buildTree } from './tree';

describe('buildTree', () => {
  it('puts subcategories under their top-level parent and keeps the rest apart', () => {
    const list = [
      { id: 1, name: 'Transport', parent_id: null },
      { id: 2, name: 'Utilitati', parent_id: null },
      { id: 3, name: 'Apa', parent_id: 2 },
      { id: 4, name: 'Taxi', parent_id: 1 },
      { id: 5, name: 'Orfan', parent_id: 99 },
      { id: 6, name: 'Prea adanc', parent_id: 4 },
      { id: 7, name: 'Avion', parent_id: 1 },
    ];
    const tree = buildTree(list);
    expect(tree.groups.map((g) => [g.category.name, g.children.map((c) => c.name)])).toEqual([
      ['Transport', ['Taxi', 'Avion']],
      ['Utilitati', ['Apa']],
    ]);
    expect(tree.detached.map((c) => c.name)).toEqual(['Orfan', 'Prea adanc']);
  });
});
