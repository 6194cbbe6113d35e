// Invoice amounts computed the way the program computes them, so an estimate on screen matches
// what will be stored: exact decimal arithmetic on the numbers' shortest texts, products and
// sums kept to 28 significant digits (ties to even), money rounded to cents with ties away
// from zero, VAT rounded per line and never on the total.

const PRECISION = 28;

// coefficient × 10^exponent, exactly.
interface Dec {
  c: bigint;
  e: number;
}

const ZERO: Dec = { c: 0n, e: 0 };

function pow10(n: number): bigint {
  return 10n ** BigInt(n);
}

function abs(c: bigint): bigint {
  return c < 0n ? -c : c;
}

function digitCount(c: bigint): number {
  return c === 0n ? 1 : abs(c).toString().length;
}

// Plain or scientific decimal text ("12", "-0.5", "1e-7"), exactly.
function parseDecimal(text: string): Dec {
  const m = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(text.trim());
  if (!m || (m[2] ?? '') + (m[3] ?? '') === '') throw new Error(`not a decimal number: ${text}`);
  const whole = m[2] ?? '';
  const fraction = m[3] ?? '';
  const c = BigInt((whole + fraction).replace(/^0+(?=\d)/, '') || '0');
  return { c: m[1] === '-' ? -c : c, e: Number(m[4] ?? 0) - fraction.length };
}

// A number enters as the shortest text that reads back to it (JavaScript's own number text),
// so 2.675 is exactly 2.675 here and not its binary neighbour.
function toDec(value: number | string): Dec {
  if (typeof value === 'number') {
    if (!Number.isFinite(value)) throw new Error(`not a finite number: ${value}`);
    return parseDecimal(String(value));
  }
  return parseDecimal(value);
}

// c / 10^n rounded to an integer.
function divideRounded(c: bigint, n: number, tiesAway: boolean): bigint {
  if (n <= 0) return c * pow10(-n);
  const d = pow10(n);
  let q = abs(c) / d;
  const twice = (abs(c) % d) * 2n;
  if (twice > d || (twice === d && (tiesAway || q % 2n === 1n))) q += 1n;
  return c < 0n ? -q : q;
}

function toPrecision(x: Dec): Dec {
  const n = digitCount(x.c);
  if (n <= PRECISION) return x;
  let c = divideRounded(x.c, n - PRECISION, false);
  let e = x.e + n - PRECISION;
  // 99.96 kept to three digits is 100.0: one digit too many.
  if (digitCount(c) > PRECISION) {
    c /= 10n;
    e += 1;
  }
  return { c, e };
}

function add(a: Dec, b: Dec): Dec {
  const e = Math.min(a.e, b.e);
  return toPrecision({ c: a.c * pow10(a.e - e) + b.c * pow10(b.e - e), e });
}

function mul(a: Dec, b: Dec): Dec {
  return toPrecision({ c: a.c * b.c, e: a.e + b.e });
}

function roundMoney(x: Dec): Dec {
  return { c: divideRounded(x.c, -2 - x.e, true), e: -2 };
}

// Plain notation ("850.00", "-0.01", "1200").
function decText(x: Dec): string {
  const sign = x.c < 0n ? '-' : '';
  let digits = abs(x.c).toString();
  if (x.e >= 0) return sign + digits + '0'.repeat(x.e);
  const places = -x.e;
  if (digits.length <= places) digits = '0'.repeat(places - digits.length + 1) + digits;
  return `${sign}${digits.slice(0, digits.length - places)}.${digits.slice(digits.length - places)}`;
}

function toNumber(x: Dec): number {
  const n = Number(decText(x));
  return Object.is(n, -0) ? 0 : n;
}

// An amount rounded to cents, kept as the float the program keeps it as.
function money(x: Dec): Dec {
  return toDec(toNumber(roundMoney(x)));
}

export interface LineInput {
  quantity: number | string;
  unit_price: number | string;
  vat_rate: number | string; // a fraction: 0.19 for 19 %
}

export interface LineAmounts {
  subtotal: number;
  vat_amount: number;
  total: number;
}

export interface Totals {
  subtotal: number;
  total_vat: number;
  total_amount: number;
}

function lineDecs(line: LineInput) {
  const subtotal = money(mul(toDec(line.quantity), toDec(line.unit_price)));
  const vat = money(mul(subtotal, toDec(line.vat_rate)));
  return { subtotal, vat, total: money(add(subtotal, vat)) };
}

// Subtotal, VAT and total of one line, in the currency of its price.
export function lineAmounts(line: LineInput): LineAmounts {
  const d = lineDecs(line);
  return { subtotal: toNumber(d.subtotal), vat_amount: toNumber(d.vat), total: toNumber(d.total) };
}

// An invoice's totals in the client currency: sums of the rounded line amounts.
export function invoiceTotals(lines: LineInput[]): Totals {
  let subtotal = ZERO;
  let vat = ZERO;
  let total = ZERO;
  for (const line of lines) {
    const d = lineDecs(line);
    subtotal = add(subtotal, d.subtotal);
    vat = add(vat, d.vat);
    total = add(total, d.total);
  }
  return { subtotal: toNumber(money(subtotal)), total_vat: toNumber(money(vat)), total_amount: toNumber(money(total)) };
}

// Totals in the invoice currency: each one converted and rounded by itself, so the converted
// subtotal and VAT need not add up to the converted total. Equal currencies ignore the rate.
export function convertTotals(totals: Totals, clientCurrency: string, invoiceCurrency: string, rate: number | string): Totals {
  if (clientCurrency === invoiceCurrency) return { ...totals };
  const r = toDec(rate);
  const convert = (amount: number) => toNumber(money(mul(toDec(amount), r)));
  return {
    subtotal: convert(totals.subtotal),
    total_vat: convert(totals.total_vat),
    total_amount: convert(totals.total_amount),
  };
}

// A VAT rate typed as a percentage (19) as the fraction the program keeps (0.19), moved by
// decimal places rather than divided, so 19.6 gives 0.196 exactly.
export function percentToFraction(percent: number): number {
  const d = toDec(percent);
  return toNumber({ c: d.c, e: d.e - 2 });
}

export function fractionToPercent(fraction: number): number {
  const d = toDec(fraction);
  return toNumber({ c: d.c, e: d.e + 2 });
}
