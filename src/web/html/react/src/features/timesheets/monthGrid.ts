import type { TimesheetEntry } from './hooks';

// A month as the grid shows it: "YYYY-MM" keys, its days, and its neighbours.
export interface MonthRef {
  year: number;
  month: number; // 1 to 12
}

export function currentMonth(today = new Date()): MonthRef {
  return { year: today.getFullYear(), month: today.getMonth() + 1 };
}

export function shiftMonth({ year, month }: MonthRef, by: number): MonthRef {
  const index = year * 12 + (month - 1) + by;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}

export function monthKey({ year, month }: MonthRef): string {
  return `${year}-${String(month).padStart(2, '0')}`;
}

// Every day of the month as "YYYY-MM-DD", with whether it falls on a weekend.
export function monthDays(ref: MonthRef): { date: string; day: number; weekend: boolean }[] {
  const count = new Date(ref.year, ref.month, 0).getDate();
  return Array.from({ length: count }, (_, i) => {
    const weekday = new Date(ref.year, ref.month - 1, i + 1).getDay();
    return { date: `${monthKey(ref)}-${String(i + 1).padStart(2, '0')}`, day: i + 1, weekend: weekday === 0 || weekday === 6 };
  });
}

// Whole hours as typed: "" clears the day; anything else that is not a whole number is refused.
export function parseHours(text: string): number | null | undefined {
  const t = text.trim();
  if (t === '') return null;
  return /^\d{1,4}$/.test(t) ? Number(t) : undefined;
}

// The column an entry belongs in: its project, or "none" when it has none.
export type ColumnKey = number | 'none';
export function columnOf(entry: TimesheetEntry): ColumnKey {
  return entry.project_id ?? 'none';
}

// Hours per column and in all, over the client's entries.
export function totals(entries: TimesheetEntry[]): { perColumn: Map<ColumnKey, number>; total: number } {
  const perColumn = new Map<ColumnKey, number>();
  let total = 0;
  for (const e of entries) {
    const h = e.hours ?? 0;
    perColumn.set(columnOf(e), (perColumn.get(columnOf(e)) ?? 0) + h);
    total += h;
  }
  return { perColumn, total };
}
