// Contract periods as the user sees them: whole days, the end day included.

const OFFSET = /(Z|[+-]\d{2}(:?\d{2})?)$/i;

// "2024-01-01T00:00:00+02:00" -> "2024-01-01".
export function dayOf(value: string | null | undefined): string | null {
  if (!value) return null;
  const m = /^\d{4}-\d{2}-\d{2}/.exec(value);
  return m ? m[0] : null;
}

// The UTC offset a stored date-time carries ("", "Z", "+02:00").
export function offsetOf(value: string | null | undefined): string {
  if (!value || value.length <= 10) return '';
  const m = OFFSET.exec(value.slice(11));
  return m ? m[0] : '';
}

// The start as sent: the stored value when its day is unchanged, so a time or offset given
// elsewhere survives an edit; otherwise midnight, in the stored offset if it had one.
export function startDateTime(day: string, stored?: string | null): string {
  if (stored && dayOf(stored) === day) return stored;
  return `${day}T00:00:00${offsetOf(stored)}`;
}

// The end as sent: the last moment of its day, in the start's offset, since the program
// cannot order a value with an offset against one without.
export function endDateTime(day: string | null, start: string): string | null {
  if (!day) return null;
  return `${day}T23:59:59.999999${offsetOf(start)}`;
}

export type PeriodState = 'inactive' | 'upcoming' | 'current' | 'ended';

// Where a contract stands on a given day: only a current one makes its client active.
export function periodState(
  contract: { status: string; start_date: string; end_date?: string | null },
  today: string,
): PeriodState {
  if (contract.status !== 'ACTIVE') return 'inactive';
  const start = dayOf(contract.start_date);
  const end = dayOf(contract.end_date);
  if (start && start > today) return 'upcoming';
  if (end && end < today) return 'ended';
  return 'current';
}
