import { monthKey, type MonthRef } from '@/common/helpers/months';

export interface ArchiveInvoice {
  number: string;
  documents: { id: number; file_type: string }[];
}

export interface ArchiveTransaction {
  id: number;
  documentIds: number[];
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// The name the program gives the archive: "2026.Mar.zip".
export function archiveFilename({ year, month }: MonthRef): string {
  return `${year}.${MONTHS[month - 1]}.zip`;
}

// An invoice's folder in the archive: its number, with what a folder name cannot hold replaced.
export function folderName(number: string): string {
  return number.replace(/[\\/:*?"<>|]/g, '_').trim() || 'factura';
}

// First and last day of the month, as the list filters take them.
export function monthRange(month: MonthRef): { from: string; to: string } {
  const last = new Date(month.year, month.month, 0).getDate();
  return { from: `${monthKey(month)}-01`, to: `${monthKey(month)}-${String(last).padStart(2, '0')}` };
}

// The body the archive endpoint takes.
export function archiveRequest(month: MonthRef, invoices: ArchiveInvoice[], transactions: ArchiveTransaction[]) {
  const invoiceDocuments: Record<string, { id: number; file_type: string }[]> = {};
  for (const invoice of invoices) {
    const folder = folderName(invoice.number);
    invoiceDocuments[folder] = [...(invoiceDocuments[folder] ?? []), ...invoice.documents];
  }
  return {
    transactions: transactions.map((t) => ({ transactionId: t.id, attachedDocuments: t.documentIds.map((id) => ({ id })) })),
    invoices: invoices.map((i) => i.number),
    invoiceDocuments,
    selectedMonth: month.month,
    selectedYear: month.year,
    generatedAt: new Date().toISOString(),
    summary: { invoices: invoices.length, transactions: transactions.length },
  };
}
