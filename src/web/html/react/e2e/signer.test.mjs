import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

// A token of its own holding one signing identity.
const SOFTHSM = '/usr/lib/softhsm/libsofthsm2.so';
const PIN = '246810';
const tokens = mkdtempSync(join(tmpdir(), 'quorvel-e2e-signer-'));
const softhsmConf = join(tokens, 'softhsm2.conf');
mkdirSync(join(tokens, 'tokens'));
writeFileSync(softhsmConf, `directories.tokendir = ${join(tokens, 'tokens')}\nobjectstore.backend = file\nlog.level = ERROR\n`);
{
  const run = (cmd, args) => execFileSync(cmd, args, { env: { ...process.env, SOFTHSM2_CONF: softhsmConf }, stdio: 'pipe' });
  run('softhsm2-util', ['--init-token', '--free', '--label', 'e2e-sign', '--so-pin', '12345678', '--pin', PIN]);
  const base = join(tokens, 'signer');
  run('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', `${base}.key`, '-out', `${base}.crt`,
    '-subj', '/CN=Ana Popescu/O=Atelier Nord SRL', '-days', '365', '-addext', 'basicConstraints=CA:FALSE',
    '-addext', 'keyUsage=critical,digitalSignature,nonRepudiation']);
  run('openssl', ['x509', '-in', `${base}.crt`, '-outform', 'der', '-out', `${base}.der`]);
  for (const [file, type] of [[`${base}.key`, 'privkey'], [`${base}.der`, 'cert']]) {
    run('pkcs11-tool', ['--module', SOFTHSM, '--token-label', 'e2e-sign', '--login', '--pin', PIN,
      '--write-object', file, '--type', type, '--id', '01', '--label', 'Ana Popescu']);
  }
}

const app = useApp({ env: { QUORVEL_PKCS11_MODULE: SOFTHSM, SOFTHSM2_CONF: softhsmConf, QUORVEL_PKCS11_PIN: PIN } });
const IBAN = 'RO49AAAA1B31007593840000';

// The business, an account, a series, a client and one issued invoice with its PDF generated.
async function invoiceWithPdf() {
  const api = app.program.api;
  await api('PUT', '/api/business-settings', {
    company_name: 'Atelier Nord SRL', reg_number: 'RO12345678', vat_code: 'RO12345678', vat_payer: true,
    address: 'Str. Memorandumului 28', city: 'Cluj-Napoca', county: 'Cluj', country: 'România', currency: 'RON',
  });
  await api('POST', '/api/bank-accounts', {
    account_name: 'Cont principal', bank_name: 'ING Bank', bank_type: 'ING Bank', iban: IBAN, swift_code: 'INGBROBU',
    currency: 'RON', is_default: true, is_active: true,
  });
  const series = await api('POST', '/api/invoice-series', { name: 'Facturi 2026', prefix: 'SG', separator: '-', counter_min_length: 3, is_default: true });
  const client = await api('POST', '/api/clients', {
    name: 'Sigma Soft SRL', address: 'Str. Lungă 5', city: 'Brașov', county: 'Brașov', country: 'România', currency: 'RON',
    payment_due_days: 15, custom_fields: { CUI: 'RO87654321' },
  });
  const created = await api('POST', '/api/invoices', {
    client_id: client.id, invoice_series_id: series.id ?? series.invoice_series?.id, invoice_number: 'SG-001',
    items: [{ description: 'Consultanță', quantity: 2, unit: 'hours', unit_price: 150, vat_rate: 0.19 }],
    issue_date: '2026-12-10', bank_account_iban: IBAN,
  });
  await api('POST', `/api/invoices/${created.invoice.id}/generate/pdf`);
  return created.invoice.id;
}

test("an invoice's PDF is signed with the token's certificate and the signed copy downloaded", async () => {
  const id = await invoiceWithPdf();
  const page = await app.open();
  await page.goto(app.program.url + `/#/invoices/${id}`);
  await page.getByTestId('pdf-ready').waitFor();
  const original = await page.evaluate(async () => new Uint8Array(await (await fetch('/api/invoices/SG-001/file/pdf')).arrayBuffer()).length);

  await page.getByTestId('sign-pdf').click();
  const modal = page.getByTestId('sign-invoice-modal');
  await modal.getByTestId('sign-file-name').filter({ hasText: 'SG-001.pdf' }).waitFor();
  // The one identity on the token is chosen already, its issuer shown.
  assert.equal(await modal.getByTestId('sign-certificate').inputValue(), 'Ana Popescu');
  await modal.getByTestId('sign-certificate-info').getByText(/Emis de: CN=Ana Popescu/).waitFor();
  assert.equal(await modal.getByTestId('sign-reason').inputValue(), 'Aprobare factură');
  await modal.getByTestId('sign-signer-name').fill('Ana Popescu');
  await screenshot(page, 'signer-invoice-form');

  const [download] = await Promise.all([page.waitForEvent('download'), modal.getByTestId('sign-signer-name').press('Enter')]);
  assert.equal(download.suggestedFilename(), 'SG-001-semnat.pdf');
  const signed = readFileSync(await download.path());
  assert.ok(signed.length > original, 'the signature is appended to the invoice');
  assert.match(signed.toString('latin1'), /\/ByteRange\s*\[/);
  await modal.getByTestId('sign-done').waitFor();
  await screenshot(page, 'signer-invoice-signed');
  app.assertClean();
});
