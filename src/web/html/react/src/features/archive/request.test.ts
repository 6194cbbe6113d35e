import { describe, expect, it } from 'vitest';
import { archiveFilename, archiveRequest, folderName, monthRange } from './request';

describe('archive request', () => {
  it('names the archive and the month the way the program does', () => {
    expect(archiveFilename({ year: 2026, month: 3 })).toBe('2026.Mar.zip');
    expect(monthRange({ year: 2024, month: 2 })).toEqual({ from: '2024-02-01', to: '2024-02-29' });
  });

  it('gives each invoice a folder a file system can hold and keeps the order chosen', () => {
    expect(folderName('QV/26 0001')).toBe('QV_26 0001');
    const body = archiveRequest(
      { year: 2026, month: 11 },
      [
        { number: 'QV/26 0002', documents: [{ id: 7, file_type: 'pdf' }] },
        { number: 'FC-1', documents: [{ id: 9, file_type: 'xml' }] },
      ],
      [{ id: 4, documentIds: [11, 12] }],
    );
    expect(Object.keys(body.invoiceDocuments)).toEqual(['QV_26 0002', 'FC-1']);
    expect(body.transactions).toEqual([{ transactionId: 4, attachedDocuments: [{ id: 11 }, { id: 12 }] }]);
    expect(body.invoices).toEqual(['QV/26 0002', 'FC-1']);
    expect([body.selectedMonth, body.selectedYear]).toEqual([11, 2026]);
  });
});
