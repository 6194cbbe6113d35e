// Categories as a select offers them: top-level ones by name, each followed by its
// subcategories shown as "Parent / Child".

interface Category {
  id: number;
  name: string;
  parent_id?: number | null;
}

export interface CategoryOption {
  value: string;
  label: string;
}

export function categoryOptions(list: readonly Category[]): CategoryOption[] {
  const byId = new Map(list.map((c) => [c.id, c]));
  const options: CategoryOption[] = [];
  for (const top of list.filter((c) => c.parent_id == null)) {
    options.push({ value: String(top.id), label: top.name });
    for (const child of list.filter((c) => c.parent_id === top.id))
      options.push({ value: String(child.id), label: `${top.name} / ${child.name}` });
  }
  // Subcategories whose parent is gone still have to be choosable.
  for (const c of list)
    if (c.parent_id != null && !byId.has(c.parent_id)) options.push({ value: String(c.id), label: c.name });
  return options;
}

export function categoryLabel(list: readonly Category[], id: number | null | undefined): string | null {
  if (id == null) return null;
  return categoryOptions(list).find((o) => o.value === String(id))?.label ?? null;
}
