// What the upload endpoint needs to know about a dropped file, read from its name alone;
// the program decides whether the account's bank takes that kind of document.

const MT940_EXTENSIONS = ['mt940', 'sta', '940', 'txt', 'zip'];
// Kept as they are, never parsed: sent after the statements of the same batch, so that they
// can go to the month just read from a statement.
const ARCHIVE_FORMATS = ['pdf', 'xml'];

function extension(filename: string): string {
  const dot = filename.lastIndexOf('.');
  return dot < 0 ? '' : filename.slice(dot + 1).toLowerCase();
}

// The document format to send: the extension itself, except the several names MT940 files go by.
// An unknown extension is sent as it is, and the program answers which formats it takes.
export function documentFormatFor(filename: string): string {
  const ext = extension(filename);
  return MT940_EXTENSIONS.includes(ext) ? 'mt940' : ext;
}

export function isArchiveFormat(format: string): boolean {
  return ARCHIVE_FORMATS.includes(format);
}

// Statements first, archive copies after them, each group in the order given.
export function uploadOrder<T extends { format: string }>(items: T[]): T[] {
  return [...items.filter((i) => !isArchiveFormat(i.format)), ...items.filter((i) => isArchiveFormat(i.format))];
}

// "YYYY-MM" of a day.
export function monthOf(day: Date): string {
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}`;
}

// The month before the given one: statements usually arrive after their month ends.
export function previousMonth(today: Date): string {
  return monthOf(new Date(today.getFullYear(), today.getMonth() - 1, 1));
}

// How many months, counting the current one, the overview must span to include `month`.
export function monthsToReach(month: string, today: Date): number {
  const m = /^(\d{4})-(\d{2})$/.exec(month);
  if (!m) return 1;
  const diff = (today.getFullYear() - Number(m[1])) * 12 + (today.getMonth() + 1 - Number(m[2]));
  return Math.max(1, diff + 1);
}
