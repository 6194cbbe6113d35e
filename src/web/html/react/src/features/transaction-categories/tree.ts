// Arranges the flat list into the two levels the screen shows.

interface Node {
  id: number;
  name: string;
  parent_id?: number | null;
}

export interface CategoryGroup<T> {
  category: T;
  children: T[];
}

export interface CategoryTree<T> {
  groups: CategoryGroup<T>[];
  // Categories whose parent was deleted or is itself a subcategory: shown apart so they can be fixed.
  detached: T[];
}

export function buildTree<T extends Node>(list: readonly T[]): CategoryTree<T> {
  const groups = new Map<number, CategoryGroup<T>>();
  for (const c of list) if (c.parent_id == null) groups.set(c.id, { category: c, children: [] });
  const detached: T[] = [];
  for (const c of list) {
    if (c.parent_id == null) continue;
    const group = groups.get(c.parent_id);
    if (group) group.children.push(c);
    else detached.push(c);
  }
  return { groups: [...groups.values()], detached };
}
