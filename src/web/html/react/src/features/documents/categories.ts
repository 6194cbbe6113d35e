// The document store's categories, as the program names them.
export const CATEGORIES = [
  'invoice',
  'efactura',
  'statement',
  'contract',
  'timesheet',
  'transaction_attachment',
  'invoice_attachment',
  'client',
  'none',
] as const;

// The list endpoint filters only by excluding: one category is every other one left out.
export function excludeAllBut(category: string | null): string | undefined {
  if (!category) return undefined;
  return CATEGORIES.filter((c) => c !== category).join(',');
}

// Every stored document is handed out by its id.
export function downloadUrl(doc: { id: number }): string {
  return `/api/documents/${doc.id}/download`;
}

// Whether the browser can show the file itself rather than only save it.
export function isViewable(doc: { file_type: string; mime_type: string }): boolean {
  const mime = doc.mime_type.toLowerCase();
  return mime === 'application/pdf' || mime.startsWith('image/') || mime.startsWith('text/') || mime.endsWith('/xml');
}

// A text filter over what the list shows of a document.
export function matchesText(doc: { filename: string; entity_id: string }, text: string): boolean {
  const needle = text.trim().toLowerCase();
  if (!needle) return true;
  return doc.filename.toLowerCase().includes(needle) || doc.entity_id.toLowerCase().includes(needle);
}
