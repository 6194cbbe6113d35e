import { describe, expect, it } from 'vitest';
import type { TimesheetEntry } from './hooks';
import { monthDays, parseHours, shiftMonth, totals } from './monthGrid';

const entry = (project_id: number | null, hours: number | null) => ({ project_id, hours }) as TimesheetEntry;

describe('month grid', () => {
  it('moves across year ends', () => {
    expect(shiftMonth({ year: 2025, month: 12 }, 1)).toEqual({ year: 2026, month: 1 });
    expect(shiftMonth({ year: 2025, month: 1 }, -1)).toEqual({ year: 2024, month: 12 });
  });

  it('lists every day with its weekend', () => {
    const days = monthDays({ year: 2024, month: 2 });
    expect(days).toHaveLength(29);
    expect(days[0]).toEqual({ date: '2024-02-01', day: 1, weekend: false });
    expect(days[2]?.weekend).toBe(true); // Saturday 3 February 2024
  });

  it.each([
    ['8', 8],
    [' 0 ', 0],
    ['', null],
    ['7,5', undefined],
    ['-1', undefined],
    ['opt', undefined],
  ])('reads %j as %j', (text, hours) => expect(parseHours(text)).toBe(hours));

  it('sums hours per column, entries without hours counting 0', () => {
    const sums = totals([entry(1, 3), entry(null, 2), entry(1, null), entry(1, 4)]);
    expect(sums.total).toBe(9);
    expect(sums.perColumn.get(1)).toBe(7);
    expect(sums.perColumn.get('none')).toBe(2);
  });
});
