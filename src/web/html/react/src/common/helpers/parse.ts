// Reading what people type: amounts in Romanian or plain form, dates as 15.12.2026.

// "1.234,56", "1234,56", "1234.56", "1 234,56 lei" -> 1234.56; null when it is not a number.
export function parseAmount(text: string | number | null | undefined): number | null {
  if (typeof text === 'number') return Number.isFinite(text) ? text : null;
  if (text === null || text === undefined) return null;
  let s = text.trim().replace(/\s|\u00a0/g, '').replace(/(lei|ron|eur|usd|gbp)$/i, '');
  if (s === '') return null;
  if (s.includes(',')) {
    // Comma decimals: dots can only be thousands separators.
    if (s.indexOf(',') !== s.lastIndexOf(',')) return null;
    const [whole, fraction] = s.split(',');
    if (!validGrouping(whole ?? '')) return null;
    s = (whole ?? '').replace(/\./g, '') + '.' + fraction;
  } else if (/^-?\d{1,3}(\.\d{3})+$/.test(s) && !/^-?0\./.test(s)) {
    // "1.234" and "1.234.567" are thousands, as a Romanian reader sees them.
    s = s.replace(/\./g, '');
  }
  if (!/^-?(\d+(\.\d*)?|\.\d+)$/.test(s)) return null;
  const n = Number(s);
  return Number.isFinite(n) ? n : null;
}

function validGrouping(whole: string): boolean {
  if (!whole.includes('.')) return /^-?\d*$/.test(whole);
  return /^-?\d{1,3}(\.\d{3})+$/.test(whole);
}

// "15.12.2026", "15/12/2026", "15-12-2026", "2026-12-15" -> "2026-12-15"; null otherwise.
export function parseDate(text: string | null | undefined): string | null {
  if (!text) return null;
  const s = text.trim();
  let day: number, month: number, year: number;
  let m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(s);
  if (m) {
    [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  } else {
    m = /^(\d{1,2})[./-](\d{1,2})[./-](\d{4})$/.exec(s);
    if (!m) return null;
    [day, month, year] = [Number(m[1]), Number(m[2]), Number(m[3])];
  }
  if (month < 1 || month > 12 || day < 1) return null;
  const daysInMonth = new Date(Date.UTC(year, month, 0)).getUTCDate();
  if (day > daysInMonth) return null;
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

// A local calendar day as the program's "YYYY-MM-DD".
export function toIsoDay(date: Date): string {
  const y = date.getFullYear();
  const m = String(date.getMonth() + 1).padStart(2, '0');
  const d = String(date.getDate()).padStart(2, '0');
  return `${y}-${m}-${d}`;
}

// "YYYY-MM-DD..." -> a Date at local midnight, for date pickers.
export function fromIsoDay(value: string | null | undefined): Date | null {
  if (!value) return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(value);
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
}
