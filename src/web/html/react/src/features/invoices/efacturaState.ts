// What an e-Factura upload's state means to the user. ANAF names its states in Romanian; the
// program adds "refused" for an upload ANAF would not take at all.
export type EFacturaOutcome = 'processing' | 'accepted' | 'rejected' | 'refused' | 'unknown';

const OUTCOMES: Record<string, EFacturaOutcome> = {
  'in prelucrare': 'processing',
  ok: 'accepted',
  nok: 'rejected',
  'XML cu erori nepreluat de sistem': 'rejected',
  refused: 'refused',
};

export function efacturaOutcome(state: string): EFacturaOutcome {
  return OUTCOMES[state.trim()] ?? 'unknown';
}

export const OUTCOME_COLORS: Record<EFacturaOutcome, string> = {
  processing: 'blue',
  accepted: 'teal',
  rejected: 'red',
  refused: 'orange',
  unknown: 'gray',
};

// ANAF's answers are stamped in UTC; the user reads the time on their own clock.
export function localDateTimeIso(utc: string): string {
  const d = new Date(utc);
  if (Number.isNaN(d.getTime())) return utc;
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}
