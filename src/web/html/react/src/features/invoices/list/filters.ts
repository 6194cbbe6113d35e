// The unified list's filters as the user sets them, and how they become the list's query.

export const TAGS = ['created', 'sent', 'received', 'paid'] as const;
export const SOURCES = ['LOCAL_CREATED', 'EFACTURA_RECEIVED', 'EFACTURA_SENT', 'EXTERNAL'] as const;
export const DIRECTIONS = ['OUTGOING', 'INCOMING'] as const;
export const PAGE_SIZES = [50, 100] as const;

export const TAG_COLORS: Record<string, string> = {
  created: 'yellow',
  sent: 'blue',
  received: 'grape',
  paid: 'green',
};

export interface ListFilters {
  direction: string | null;
  source: string | null;
  dateFrom: string | null; // "YYYY-MM-DD"
  dateTo: string | null;
  tags: string[];
  excludingTags: string[];
  pageSize: number;
}

export const NO_FILTERS: ListFilters = {
  direction: null,
  source: null,
  dateFrom: null,
  dateTo: null,
  tags: [],
  excludingTags: [],
  pageSize: 50,
};

export function hasFilters(f: ListFilters): boolean {
  return !!(f.direction || f.source || f.dateFrom || f.dateTo || f.tags.length || f.excludingTags.length);
}

// A bare date_to is midnight to the program, so the last day is asked for up to its end.
export function listQuery(f: ListFilters, page: number) {
  const pageSize = (PAGE_SIZES as readonly number[]).includes(f.pageSize) ? f.pageSize : 50;
  return {
    ...(f.direction ? { direction: f.direction } : {}),
    ...(f.source ? { source: f.source } : {}),
    ...(f.tags.length ? { tags: f.tags } : {}),
    ...(f.excludingTags.length ? { excluding_tags: f.excludingTags } : {}),
    ...(f.dateFrom ? { date_from: f.dateFrom } : {}),
    ...(f.dateTo ? { date_to: `${f.dateTo}T23:59:59` } : {}),
    limit: pageSize,
    offset: (Math.max(page, 1) - 1) * pageSize,
  };
}

// Filters remembered from an older version of the screen lack keys; missing ones take defaults.
export function normalizeFilters(stored: Partial<ListFilters> | null | undefined): ListFilters {
  const f = { ...NO_FILTERS, ...(stored ?? {}) };
  return {
    ...f,
    tags: Array.isArray(f.tags) ? f.tags : [],
    excludingTags: Array.isArray(f.excludingTags) ? f.excludingTags : [],
  };
}

// The program has no text search: the typed text narrows the rows of the page in hand.
export function matchesText(row: { invoice_number: string; counterpart_name: string }, text: string): boolean {
  const needle = text.trim().toLocaleLowerCase('ro');
  if (!needle) return true;
  return (
    row.invoice_number.toLocaleLowerCase('ro').includes(needle) ||
    row.counterpart_name.toLocaleLowerCase('ro').includes(needle)
  );
}

export interface RowIds {
  record_type: string;
  invoice_id: number | null;
  efactura_message_id_fk: string | null;
  external_invoice_id: number | null;
}

// The tag endpoints name a row by one integer: an issued invoice by its id, an e-Factura
// message by its id with a minus sign; external invoices have endpoints of their own.
export function tagTarget(row: RowIds): { kind: 'invoice'; id: number } | { kind: 'external'; id: number } | null {
  if (row.record_type === 'external') return row.external_invoice_id !== null ? { kind: 'external', id: row.external_invoice_id } : null;
  if (row.invoice_id !== null) return { kind: 'invoice', id: row.invoice_id };
  const message = row.efactura_message_id_fk;
  if (message && /^\d+$/.test(message)) return { kind: 'invoice', id: -Number(message) };
  return null;
}
