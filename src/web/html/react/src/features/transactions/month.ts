// Months as the screen moves through them ("YYYY-MM"), and what one month of an account adds up to.

export function monthOf(date: string): string {
  return date.slice(0, 7);
}

export function currentMonth(now = new Date()): string {
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
}

export function shiftMonth(month: string, by: number): string {
  const [y, m] = month.split('-').map(Number) as [number, number];
  const d = new Date(y, m - 1 + by, 1);
  return currentMonth(d);
}

// The bounds the list is asked with. Dates are compared as text and some banks write a time
// after the day, so the last day reaches to its end.
export function monthBounds(month: string): { date_from: string; date_to: string } {
  return { date_from: `${month}-01`, date_to: `${month}-31T23:59:59` };
}

interface Row {
  id: number;
  processing_date: string;
  amount: number;
  currency: string;
  intermediate_balance: number;
}

export interface MonthSummary {
  currency: string;
  income: number;
  expenses: number;
  net: number;
  // Only when the statement gave a balance after each transaction.
  opening: number | null;
  closing: number | null;
}

const cents = (n: number) => Math.round(n * 100);

// Newest first; rows of one day keep the order the balances give them (latest on top), else
// the later import on top.
export function sortNewestFirst<T extends Row>(rows: readonly T[]): T[] {
  const byDay = new Map<string, T[]>();
  for (const r of rows) {
    const day = r.processing_date;
    (byDay.get(day) ?? byDay.set(day, []).get(day)!).push(r);
  }
  const days = [...byDay.keys()].sort((a, b) => b.localeCompare(a));
  return days.flatMap((day) => chainOrder(byDay.get(day)!).reverse());
}

// One day's rows oldest first: each row's balance before it is the balance after the one
// before. Rows without a balance chain keep their import order.
function chainOrder<T extends Row>(rows: T[]): T[] {
  const sorted = [...rows].sort((a, b) => a.id - b.id);
  if (sorted.length < 2 || !sorted.some((r) => r.intermediate_balance !== 0)) return sorted;
  const after = new Map<number, T[]>();
  for (const r of sorted) {
    const key = cents(r.intermediate_balance);
    (after.get(key) ?? after.set(key, []).get(key)!).push(r);
  }
  const before = new Map<number, T>();
  for (const r of sorted) before.set(r.id, r);
  // The first row is one whose balance before it is no other row's balance after.
  const first = sorted.find((r) => !(after.get(cents(r.intermediate_balance - r.amount)) ?? []).some((o) => o !== r));
  if (!first) return sorted;
  const order: T[] = [first];
  const used = new Set([first.id]);
  let current = first;
  while (order.length < sorted.length) {
    const next = sorted.find((r) => !used.has(r.id) && cents(r.intermediate_balance - r.amount) === cents(current.intermediate_balance));
    if (!next) break;
    order.push(next);
    used.add(next.id);
    current = next;
  }
  if (order.length < sorted.length) return sorted;
  return order;
}

// Totals of the month in the account's currency; the opening and closing balance come from
// the balance the statement wrote after each row (the oldest row's before it, the newest's after).
export function summarise<T extends Row>(newestFirst: readonly T[], currency: string): MonthSummary {
  let income = 0;
  let expenses = 0;
  for (const r of newestFirst) {
    if (r.amount >= 0) income += cents(r.amount);
    else expenses += cents(r.amount);
  }
  const hasBalances = newestFirst.length > 0 && newestFirst.some((r) => r.intermediate_balance !== 0);
  const newest = newestFirst[0];
  const oldest = newestFirst[newestFirst.length - 1];
  return {
    currency: newest?.currency ?? currency,
    income: income / 100,
    expenses: expenses / 100,
    net: (income + expenses) / 100,
    opening: hasBalances && oldest ? (cents(oldest.intermediate_balance) - cents(oldest.amount)) / 100 : null,
    closing: hasBalances && newest ? cents(newest.intermediate_balance) / 100 : null,
  };
}
