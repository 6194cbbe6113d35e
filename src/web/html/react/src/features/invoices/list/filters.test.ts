import { describe, expect, it } from 'vitest';
import { listQuery, matchesText, NO_FILTERS, normalizeFilters, tagTarget } from './filters';

describe('listQuery', () => {
  it('sends only the filters set, the last day up to its end, and the page as an offset', () => {
    expect(listQuery(NO_FILTERS, 1)).toEqual({ limit: 50, offset: 0 });
    expect(
      listQuery(
        { ...NO_FILTERS, direction: 'INCOMING', tags: ['paid', 'sent'], excludingTags: ['received'], dateFrom: '2026-01-01', dateTo: '2026-01-31', pageSize: 100 },
        3,
      ),
    ).toEqual({
      direction: 'INCOMING',
      tags: ['paid', 'sent'],
      excluding_tags: ['received'],
      date_from: '2026-01-01',
      date_to: '2026-01-31T23:59:59',
      limit: 100,
      offset: 200,
    });
  });

  it('falls back to 50 rows for a page size it does not offer', () => {
    expect(listQuery({ ...NO_FILTERS, pageSize: 7 }, 2)).toEqual({ limit: 50, offset: 50 });
  });
});

describe('normalizeFilters', () => {
  it('fills what older remembered filters lack', () => {
    expect(normalizeFilters({ clientId: 3 } as never)).toMatchObject({ tags: [], excludingTags: [], pageSize: 50, source: null });
  });
});

describe('matchesText', () => {
  const row = { invoice_number: 'QV/26 0001', counterpart_name: 'Școala Gimnazială Nr. 1' };
  it.each([
    ['', true],
    ['qv/26', true],
    ['școala', true],
    ['ȘCOALA', true],
    ['furnizor', false],
  ])('"%s" → %s', (text, expected) => expect(matchesText(row, text)).toBe(expected));
});

describe('tagTarget', () => {
  const ids = { invoice_id: null, efactura_message_id_fk: null, external_invoice_id: null };
  it.each([
    [{ ...ids, record_type: 'invoice', invoice_id: 42 }, { kind: 'invoice', id: 42 }],
    [{ ...ids, record_type: 'matched', invoice_id: 42, efactura_message_id_fk: '3001234567' }, { kind: 'invoice', id: 42 }],
    [{ ...ids, record_type: 'efactura', efactura_message_id_fk: '3001234567' }, { kind: 'invoice', id: -3001234567 }],
    [{ ...ids, record_type: 'external', external_invoice_id: 7 }, { kind: 'external', id: 7 }],
    [{ ...ids, record_type: 'efactura', efactura_message_id_fk: 'msg-1' }, null],
  ])('%o', (row, expected) => expect(tagTarget(row)).toEqual(expected));
});
