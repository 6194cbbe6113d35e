// A calendar month as screens page through it.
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
