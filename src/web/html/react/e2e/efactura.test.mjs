import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { useApp } from './support/harness.mjs';
import { startStandIn } from './support/stand-in.mjs';
import { screenshot } from './support/browser.mjs';

// The company register standing in for the cloud; the messages are written into the business
// database the way a synchronisation stores them.
const standInUrl = await startStandIn((req, res, url) => {
  const found = url.pathname === '/business'
    ? Object.fromEntries(url.searchParams.getAll('lista_cui').filter((c) => c === '87654321')
      .map((c) => [c, { cui: Number(c), denumire: 'FURNIZOR DE HARTIE SRL', nr_reg_com: 'J12/7/2019' }]))
    : null;
  res.writeHead(found ? 200 : 404, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(found ? { found, not_found: [] } : { detail: 'Not found' }));
});
const app = useApp({ env: { QUORVEL_CLOUD_API_URL: standInUrl } });

function storeMessage(n, created, seller, buyer, type, status) {
  const db = join(app.program.baseDir, 'data/default/quorvel.db');
  execFileSync('sqlite3', [db, `INSERT INTO efactura_messages (request_id, message_id, creation_date,
    seller_fiscal_code, beneficiary_fiscal_code, message_type, status, fetched_at, created_at, updated_at)
    VALUES ('req-${n}', 'msg-${n}', '${created}', '${seller}', '${buyer}', '${type}', '${status}',
    '2026-12-01 08:00:00.000000', 'x', 'x')`]);
}

test('the e-Factura inbox lists the stored messages, newest first, with the other party', async () => {
  const page = await app.open();
  await app.program.api('PUT', '/api/business-settings', { company_name: 'Firma Mea SRL', reg_number: 'RO12345678' });
  await page.goto(app.program.url + '/#/efactura');
  await page.getByText('Niciun mesaj e-Factura').waitFor();
  await page.getByText('Nicio sincronizare încă').waitFor();

  storeMessage(1, '2025-09-23 18:32:00.000000', '87654321', '12345678', 'FACTURA PRIMITA', 'downloaded');
  storeMessage(2, '2025-09-24 09:05:00.000000', '12345678', '11112222', 'FACTURA TRIMISA', 'new');
  storeMessage(3, '2025-09-22 07:00:00.000000', '12345678', '11112222', 'RASPUNS SPECIAL', 'downloaded');
  await page.reload();
  const rows = page.getByTestId('efactura-message');
  await rows.first().waitFor();
  assert.equal(await rows.count(), 3);
  const texts = await rows.allInnerTexts();
  assert.match(texts[0], /24\.09\.2025 09:05[\s\S]*Factură trimisă[\s\S]*CIF 11112222\s+Nou$/i);
  assert.match(texts[1], /23\.09\.2025 18:32[\s\S]*Factură primită[\s\S]*FURNIZOR DE HARTIE SRL[\s\S]*CUI 87654321[\s\S]*Descărcat/i);
  assert.match(texts[2], /RASPUNS SPECIAL/, 'an unknown type is shown as ANAF sent it');
  await screenshot(page, 'efactura-inbox');
  app.assertClean();
});
