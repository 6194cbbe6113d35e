import { describe, expect, it } from 'vitest';
import { monthsBetween, monthTotals, pivot, type ReportRow } from './pivot';

const r = (category: string, id: number | null, month: string, total: number, parent: string | null = null): ReportRow => ({
  category,
  category_id: id,
  parent_category: parent,
  parent_category_id: parent ? 1 : null,
  month,
  total_ron: total,
  count: 1,
});

describe('expense report layout', () => {
  it('names every month of the range', () => {
    expect(monthsBetween('2025-11', '2026-02')).toEqual(['2025-11', '2025-12', '2026-01', '2026-02']);
  });

  it('puts negative totals with expenses and positive with income, by category and month', () => {
    const rows = [
      r('Uncategorised', null, '2026-11', -10.1),
      r('Fuel', 2, '2026-11', -100.2, 'Car'),
      r('Fuel', 2, '2026-12', -50, 'Car'),
      r('Sales', 3, '2026-11', 2500),
      r('Fuel', 2, '2026-10', 30, 'Car'),
    ];
    const p = pivot(rows, ['2026-11', '2026-12'], 'Necategorisite');
    expect(p.months).toEqual(['2026-10', '2026-11', '2026-12']);
    expect(p.expenses.map((l) => [l.label, l.byMonth, l.total])).toEqual([
      ['Car / Fuel', { '2026-11': 100.2, '2026-12': 50 }, 150.2],
      ['Necategorisite', { '2026-11': 10.1 }, 10.1],
    ]);
    expect(p.income.map((l) => [l.label, l.byMonth])).toEqual([
      ['Sales', { '2026-11': 2500 }],
      ['Car / Fuel', { '2026-10': 30 }],
    ]);
    expect(monthTotals(p.expenses, p.months)).toEqual({ '2026-10': 0, '2026-11': 110.3, '2026-12': 50 });
  });
});
