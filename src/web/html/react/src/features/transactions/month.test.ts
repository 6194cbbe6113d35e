import { describe, expect, it } from 'vitest';
import { monthBounds, shiftMonth, sortNewestFirst, summarise } from './month';

const row = (id: number, processing_date: string, amount: number, intermediate_balance: number) => ({
  id,
  processing_date,
  amount,
  currency: 'RON',
  intermediate_balance,
});

describe('months', () => {
  it.each([
    ['2026-12', 1, '2027-01'],
    ['2026-01', -1, '2025-12'],
    ['2026-06', 0, '2026-06'],
  ])('%s moved by %i is %s', (month, by, expected) => expect(shiftMonth(month, by)).toBe(expected));

  it('reaches to the end of the last day, times of day included', () => {
    const { date_from, date_to } = monthBounds('2026-12');
    expect(date_from).toBe('2026-12-01');
    for (const day of ['2026-12-31', '2026-12-31 18:45:00', '2026-12-31T09:00:00']) expect(day <= date_to).toBe(true);
    expect('2027-01-01' <= date_to).toBe(false);
  });
});

describe('a month of one account', () => {
  // The same day's rows come back in any order; the balances tell which came last.
  const rows = [
    row(1, '2026-11-03', 2500, 12500),
    row(4, '2026-11-14', -20, 12159.55),
    row(3, '2026-11-14', -320.45, 12179.55),
    row(2, '2026-11-27', -58.9, 12100.65),
  ];

  it('lists newest first, following the balances within a day', () => {
    expect(sortNewestFirst(rows).map((r) => r.id)).toEqual([2, 4, 3, 1]);
  });

  it('takes the opening balance from before the oldest row and the closing one after the newest', () => {
    expect(summarise(sortNewestFirst(rows), 'RON')).toEqual({
      currency: 'RON',
      income: 2500,
      expenses: -399.35,
      net: 2100.65,
      opening: 10000,
      closing: 12100.65,
    });
  });

  it('has no balances when the statement gave none', () => {
    const plain = [row(1, '2026-11-03', 0.1, 0), row(2, '2026-11-04', 0.2, 0)];
    const summary = summarise(sortNewestFirst(plain), 'EUR');
    expect(summary).toMatchObject({ income: 0.3, expenses: 0, opening: null, closing: null });
    expect(sortNewestFirst(plain).map((r) => r.id)).toEqual([2, 1]);
  });
});
