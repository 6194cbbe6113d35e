// ANAF's type texts the user sees most, in words of the screen's language; any other is shown as sent.
const TYPE_KEYS: Record<string, string> = {
  'FACTURA PRIMITA': 'received',
  'FACTURA TRIMISA': 'sent',
  'ERORI FACTURA': 'errors',
  'MESAJ CUMPARATOR PRIMIT / MESAJ CUMPARATOR TRANSMIS': 'buyerMessage',
};

export function typeKey(type: string): string | null {
  return TYPE_KEYS[type.trim().toUpperCase()] ?? null;
}

export const STATUS_COLORS: Record<string, string> = {
  new: 'blue',
  downloaded: 'green',
  processed: 'teal',
  error: 'red',
  ignored: 'gray',
};
