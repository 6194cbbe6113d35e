// Romanian formats everywhere amounts and dates are shown: 1.234,56 lei and 15.12.2026.

function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// A number with a fixed count of decimals, Romanian separators ("1.234,56").
export function formatNumber(value: number | string | null | undefined, decimals = 2): string {
  if (value === null || value === undefined || value === '') return '';
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n)) return String(value);
  const fixed = Math.abs(n).toFixed(decimals);
  const [whole, fraction] = fixed.split('.');
  const sign = n < 0 && Number(fixed) !== 0 ? '-' : '';
  return sign + groupThousands(whole ?? '0') + (fraction ? ',' + fraction : '');
}

// A quantity or rate: as many decimals as it has (up to `max`), at least `min`.
export function formatDecimal(value: number | string | null | undefined, min = 0, max = 6): string {
  if (value === null || value === undefined || value === '') return '';
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n)) return String(value);
  // Only a fraction loses its trailing zeros: with no decimals, "10" must stay "10".
  const fixed = Math.abs(n).toFixed(max);
  const text = max > 0 ? fixed.replace(/0+$/, '') : fixed;
  let [whole, fraction = ''] = text.split('.');
  while (fraction.length < min) fraction += '0';
  const sign = n < 0 && Number(text) !== 0 ? '-' : '';
  return sign + groupThousands(whole ?? '0') + (fraction ? ',' + fraction : '');
}

// Money: "1.234,56 lei" for RON, "1.234,56 EUR" for other currencies.
export function formatMoney(value: number | string | null | undefined, currency = 'RON'): string {
  const amount = formatNumber(value, 2);
  if (amount === '') return '';
  const code = (currency || 'RON').toUpperCase();
  return `${amount} ${code === 'RON' ? 'lei' : code}`;
}

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})/;

// "2026-12-15" or "2026-12-15T00:00:00(+02:00)" -> "15.12.2026".
export function formatDate(value: string | null | undefined): string {
  if (!value) return '';
  const m = ISO_DAY.exec(value);
  if (!m) return value;
  return `${m[3]}.${m[2]}.${m[1]}`;
}

// A timestamp with time of day: "15.12.2026 14:05", as the program wrote it (its local time).
export function formatDateTime(value: string | null | undefined): string {
  if (!value) return '';
  const m = /^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2})/.exec(value);
  if (!m) return formatDate(value);
  return `${m[3]}.${m[2]}.${m[1]} ${m[4]}:${m[5]}`;
}

// "2026-12" -> "decembrie 2026" (or the English month name).
export function formatMonth(month: string, language: string): string {
  const m = /^(\d{4})-(\d{2})$/.exec(month);
  if (!m) return month;
  const date = new Date(Number(m[1]), Number(m[2]) - 1, 1);
  return new Intl.DateTimeFormat(language === 'en' ? 'en-GB' : 'ro-RO', { month: 'long', year: 'numeric' }).format(date);
}

// File sizes for document lists: "12,3 KB".
export function formatBytes(size: number | null | undefined): string {
  if (size === null || size === undefined) return '';
  if (size < 1024) return `${size} B`;
  const units = ['KB', 'MB', 'GB'];
  let value = size / 1024;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${formatDecimal(Number(value.toFixed(1)), 0, 1)} ${units[unit]}`;
}
