// A business that can issue invoices: its profile, a default bank account and a default series.
// Flows add the clients and invoices their screen is about.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

export const IBAN = 'RO49AAAA1B31007593840000';

export async function sellingBusiness(program) {
  const api = program.api;
  await api('PUT', '/api/business-settings', {
    company_name: 'Atelier Nord SRL',
    reg_number: 'RO12345678',
    vat_code: 'RO12345678',
    vat_payer: true,
    tax_id: 'J12/345/2020',
    address: 'Str. Memorandumului 28',
    city: 'Cluj-Napoca',
    county: 'Cluj',
    country: 'România',
    currency: 'RON',
  });
  await api('POST', '/api/bank-accounts', {
    account_name: 'Cont principal',
    bank_name: 'ING Bank',
    bank_type: 'ING Bank',
    iban: IBAN,
    swift_code: 'INGBROBU',
    currency: 'RON',
    is_default: true,
    is_active: true,
  });
  const series = await api('POST', '/api/invoice-series', {
    name: 'Facturi 2026',
    prefix: 'QV/26',
    separator: ' ',
    counter_min_length: 4,
    is_default: true,
  });
  const seriesId = series.id ?? (await api('GET', '/api/invoice-series')).invoice_series[0].id;
  const sql = (statement) => execFileSync('sqlite3', [join(program.baseDir, 'data/default/quorvel.db'), statement]);
  return {
    // One line of one hour at `price` lei plus 19% VAT.
    issue: (client, number, date, price) =>
      api('POST', '/api/invoices', {
        client_id: client.id,
        invoice_series_id: seriesId,
        invoice_number: number,
        items: [{ description: 'Consultanță', quantity: 1, unit: 'hours', unit_price: price, vat_rate: 0.19 }],
        issue_date: date,
        bank_account_iban: IBAN,
      }),
    // Rows written straight into the business database, as a synchronisation would.
    sql,
    // An e-Factura message as the synchronisation stores it.
    message: ({ id, created, type, seller, buyer, number, total }) =>
      sql(`INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code,
        beneficiary_fiscal_code, message_type, status, fetched_at, total_amount, currency, invoice_number,
        created_at, updated_at)
        VALUES ('req-${id}', '${id}', '${created}', '${seller}', '${buyer}', '${type}', 'downloaded',
        '2026-12-01 08:00:00.000000', ${total}, 'RON', '${number}', 'x', 'x')`),
  };
}

// A Romanian client the business invoices in lei.
export function romanianClient(program, extra = {}) {
  return program.api('POST', '/api/clients', {
    name: 'Sigma Soft SRL',
    address: 'Str. Lungă 5',
    city: 'Brașov',
    county: 'Brașov',
    country: 'România',
    currency: 'RON',
    custom_fields: { CUI: 'RO87654321' },
    ...extra,
  });
}

// "YYYY-MM-DD" of a local date.
export function isoDay(d) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

// A file sent as the multipart field `file`; answers the parsed JSON.
export async function uploadFile(program, path, name, content) {
  const form = new FormData();
  form.append('file', new Blob([content]), name);
  const response = await fetch(program.url + path, { method: 'POST', body: form });
  const text = await response.text();
  if (!response.ok) throw new Error(`POST ${path}: ${response.status} ${text}`);
  return JSON.parse(text);
}
