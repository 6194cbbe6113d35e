// The code the register knows a company by: the fiscal code without blanks or the "RO" of VAT payers.
export function registerCode(typed: string): string {
  return typed.replace(/\s+/g, '').replace(/^ro/i, '');
}

// Whether a typed fiscal code is worth asking the register about: 2 to 10 digits.
export function isLookupCandidate(typed: string): boolean {
  return /^\d{2,10}$/.test(registerCode(typed));
}

// The rate that turns one unit of `from` into `to`, from rates in RON per unit; null when either
// currency has no rate.
export function rateBetween(from: string, to: string, ronPerUnit: Record<string, number>): number | null {
  const value = (code: string) => (code === 'RON' ? 1 : ronPerUnit[code]);
  const a = value(from);
  const b = value(to);
  if (a === undefined || b === undefined || !(a > 0) || !(b > 0)) return null;
  return Number((a / b).toFixed(6));
}

// The counties as drop-down entries, the stored text kept when it is not one of them.
export function countyOptions(displays: string[], current: string): string[] {
  const trimmed = current.trim();
  return trimmed && !displays.includes(trimmed) ? [trimmed, ...displays] : displays;
}
