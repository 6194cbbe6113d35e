// What the user narrows the month's list by; the program filters only by account and dates, so
// the rest applies to the month in hand.

export type Direction = 'all' | 'in' | 'out';

// A category filter is a category id, or NO_CATEGORY for the rows without one.
export const NO_CATEGORY = 'none';

export interface TransactionFilters {
  text: string;
  direction: Direction;
  category: string | null;
  tag: string | null;
}

export const NO_FILTERS: TransactionFilters = { text: '', direction: 'all', category: null, tag: null };

export function hasFilters(f: TransactionFilters): boolean {
  return !!(f.text.trim() || f.direction !== 'all' || f.category || f.tag);
}

// Filters remembered by an older screen may lack keys.
export function normalizeFilters(stored: Partial<TransactionFilters> | null | undefined): TransactionFilters {
  const f = { ...NO_FILTERS, ...(stored ?? {}) };
  return { ...f, direction: (['all', 'in', 'out'] as const).includes(f.direction) ? f.direction : 'all' };
}

interface Row {
  amount: number;
  beneficiary_name: string;
  transaction_details: string;
  category_id?: number | null;
  tags: string[];
}

export function matches(row: Row, f: TransactionFilters): boolean {
  if (f.direction === 'in' && row.amount < 0) return false;
  if (f.direction === 'out' && row.amount >= 0) return false;
  if (f.category === NO_CATEGORY && row.category_id != null) return false;
  if (f.category && f.category !== NO_CATEGORY && String(row.category_id ?? '') !== f.category) return false;
  if (f.tag && !row.tags.includes(f.tag)) return false;
  const needle = f.text.trim().toLocaleLowerCase('ro');
  if (!needle) return true;
  return (
    row.beneficiary_name.toLocaleLowerCase('ro').includes(needle) ||
    row.transaction_details.toLocaleLowerCase('ro').includes(needle)
  );
}

// Every tag used in the month, for the tag filter and the suggestions when tagging.
export function tagsOf(rows: readonly { tags: string[] }[]): string[] {
  return [...new Set(rows.flatMap((r) => r.tags))].sort((a, b) => a.localeCompare(b, 'ro'));
}
