// The expense report's rows (one per category and month, signed RON totals) laid out as the
// screen shows them: one table and one chart for expenses, one for income.

export interface ReportRow {
  category: string;
  category_id: number | null;
  parent_category: string | null;
  parent_category_id: number | null;
  month: string;
  total_ron: number;
  count: number;
}

export interface PivotLine {
  key: string; // category id, or "none"
  categoryId: number | null;
  label: string;
  byMonth: Record<string, number>; // positive amounts
  total: number;
}

export interface Pivot {
  months: string[];
  expenses: PivotLine[];
  income: PivotLine[];
}

// Every month from `from` to `to` ("YYYY-MM"), so that empty months still have a column.
export function monthsBetween(from: string, to: string): string[] {
  const months: string[] = [];
  let [y, m] = from.split('-').map(Number) as [number, number];
  const [ty, tm] = to.split('-').map(Number) as [number, number];
  while (y < ty || (y === ty && m <= tm)) {
    months.push(`${y}-${String(m).padStart(2, '0')}`);
    m += 1;
    if (m > 12) {
      m = 1;
      y += 1;
    }
    if (months.length > 240) break;
  }
  return months;
}

const cents = (n: number) => Math.round(n * 100);

export function pivot(rows: readonly ReportRow[], months: readonly string[], uncategorised: string): Pivot {
  const sides = { expenses: new Map<string, PivotLine>(), income: new Map<string, PivotLine>() };
  for (const r of rows) {
    if (r.total_ron === 0) continue;
    const side = r.total_ron < 0 ? sides.expenses : sides.income;
    const key = r.category_id === null ? 'none' : String(r.category_id);
    let line = side.get(key);
    if (!line) {
      const label =
        r.category_id === null ? uncategorised : r.parent_category ? `${r.parent_category} / ${r.category}` : r.category;
      line = { key, categoryId: r.category_id, label, byMonth: {}, total: 0 };
      side.set(key, line);
    }
    const value = Math.abs(cents(r.total_ron));
    line.byMonth[r.month] = (cents(line.byMonth[r.month] ?? 0) + value) / 100;
    line.total = (cents(line.total) + value) / 100;
  }
  const all = new Set(months);
  for (const r of rows) all.add(r.month);
  // Biggest first; the rows without a category last.
  const order = (lines: Map<string, PivotLine>) =>
    [...lines.values()].sort((a, b) => (a.key === 'none' ? 1 : 0) - (b.key === 'none' ? 1 : 0) || b.total - a.total);
  return { months: [...all].sort(), expenses: order(sides.expenses), income: order(sides.income) };
}

// Totals per month over all lines of one side.
export function monthTotals(lines: readonly PivotLine[], months: readonly string[]): Record<string, number> {
  const totals: Record<string, number> = {};
  for (const month of months) totals[month] = lines.reduce((s, l) => s + cents(l.byMonth[month] ?? 0), 0) / 100;
  return totals;
}

// "2026-11" -> "11.2026", as the table's columns and the chart's axis name months.
export function shortMonth(month: string): string {
  return `${month.slice(5, 7)}.${month.slice(0, 4)}`;
}
