import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { useApp } from './support/harness.mjs';
import { initToken, selfSigned, tokenFolder, writeIdentity } from './support/token.mjs';
import { startStandIn } from './support/stand-in.mjs';
import { repoRoot } from './support/program.mjs';
import { screenshot } from './support/browser.mjs';
import { SAMPLE_RECEIVED_INVOICE } from './support/ubl.mjs';

const USER = { id_token: 'e2e-id-token', refresh_token: 'e2e-refresh', email: 'maria@example.ro', name: 'Maria Ionescu' };
const CIF = '12345678';

// An invoice as ANAF delivers it: one from the published samples when they are at hand, else our own.
function invoiceXml() {
  const dirs = [process.env.QUORVEL_CORPUS_DIR, join(repoRoot, '../shared/corpus')];
  const corpus = dirs.filter(Boolean).map((d) => join(d, 'efactura')).find((d) => existsSync(d));
  if (!corpus) return Buffer.from(SAMPLE_RECEIVED_INVOICE);
  return readFileSync(join(corpus, readdirSync(corpus).filter((f) => /^1\.0\.4-ubl_b2g_example\d+\.xml$/.test(f)).sort()[0]));
}

// The archive ANAF answers for a message: the invoice and its signature.
function buildZip(requestId, xml) {
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-e2e-zip-'));
  writeFileSync(join(dir, 'invoice.xml'), xml);
  const out = join(dir, 'message.zip');
  execFileSync('python3', ['-c', `
import sys, zipfile
out, request_id, invoice = sys.argv[1:]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.write(invoice, request_id + '.xml')
    z.writestr('semnatura_' + request_id + '.xml', '<?xml version="1.0"?><Signature><SignatureValue>c2VtbmF0dXJh</SignatureValue></Signature>')
`, out, requestId, join(dir, 'invoice.xml')]);
  return readFileSync(out);
}

const INVOICE = invoiceXml();
const INVOICE_ID = /<cbc:ID>([^<]*)<\/cbc:ID>/.exec(INVOICE.toString('utf8'))[1];
const MESSAGES = [
  { data_creare: '202509231832', cif: CIF, id_solicitare: '5001', tip: 'FACTURA PRIMITA', id: '3001',
    detalii: `Factura cu id_incarcare=5001 emisa de cif_emitent=87654321 pentru cif_beneficiar=${CIF}` },
  { data_creare: '202509241005', cif: CIF, id_solicitare: '5002', tip: 'FACTURA PRIMITA', id: '3002',
    detalii: `Factura cu id_incarcare=5002 emisa de cif_emitent=11112222 pentru cif_beneficiar=${CIF}` },
];
const ZIPS = Object.fromEntries(MESSAGES.map((m) => [m.id, buildZip(m.id_solicitare, INVOICE)]));
// A second request under a message id already taken: the one message a run cannot keep.
const CLASH = { ...MESSAGES[0], id_solicitare: '5009', detalii: MESSAGES[0].detalii.replace('5001', '5009') };
let listed = MESSAGES;

// One loopback server stands in for the cloud: its login page and token service, the company
// register, and the e-Factura inbox it relays. The message list waits for `listGate` when set,
// so a flow can see the synchronisation running.
const asked = [];
let listGate = null;
const standInUrl = await startStandIn(async (req, res, url) => {
  asked.push(url);
  const json = (status, body) => {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(body));
  };
  const signedIn = req.headers.authorization === `Bearer ${USER.id_token}`;
  const download = /^\/efactura\/messages\/([^/]+)\/download$/.exec(url.pathname);
  if (url.pathname === '/business') {
    const found = Object.fromEntries(url.searchParams.getAll('lista_cui').filter((c) => c === '87654321')
      .map((c) => [c, { cui: Number(c), denumire: 'FURNIZOR DE HARTIE SRL', nr_reg_com: 'J12/7/2019' }]));
    json(200, { found, not_found: [] });
  } else if (url.pathname === '/login') {
    const back = new URL(url.searchParams.get('callback'));
    for (const key of ['id_token', 'refresh_token', 'email', 'name']) back.searchParams.set(key, USER[key]);
    res.writeHead(302, { Location: back.toString() });
    res.end();
  } else if (url.pathname === '/firebase-login') {
    json(signedIn ? 200 : 401, signedIn ? { ok: true } : { detail: 'Invalid token' });
  } else if (url.pathname === '/anaf/oauth/status') {
    json(200, { connected: false, cif: null, expires_at: null });
  } else if (url.pathname === '/v1/token') {
    json(200, { id_token: USER.id_token, expires_in: '3600' });
  } else if (!signedIn && url.pathname.startsWith('/efactura/')) {
    json(401, { detail: 'Invalid token' });
  } else if (url.pathname === '/efactura/messages') {
    await listGate;
    json(200, { mesaje: listed, serial: 'e2e', cui: CIF, titlu: `Lista Mesaje disponibile din ultimele ${url.searchParams.get('days')} zile` });
  } else if (download && ZIPS[download[1]]) {
    res.writeHead(200, { 'Content-Type': 'application/zip' });
    res.end(ZIPS[download[1]]);
  } else {
    json(404, { detail: 'Not found' });
  }
});

// The certificate module sees a token folder of its own, empty until a flow connects a token.
const tokens = tokenFolder('softhsm');

// Connects a token holding a client certificate (and its key) for each name.
function connectToken(names) {
  initToken(tokens, 'e2e', '123456');
  names.forEach((name, i) => {
    selfSigned(tokens, `client${i}`, `/CN=${name}`, {
      days: 30 * (i + 1),
      extensions: ['basicConstraints=CA:FALSE', 'extendedKeyUsage=clientAuth'],
    });
    writeIdentity(tokens, { token: 'e2e', pin: '123456', name: `client${i}`, label: name, id: `0${i + 1}` });
  });
}

const app = useApp({
  env: {
    QUORVEL_CLOUD_API_URL: standInUrl,
    QUORVEL_CLOUD_WEB_URL: standInUrl,
    QUORVEL_FIREBASE_TOKEN_URL: `${standInUrl}/v1/token`,
    QUORVEL_FIREBASE_API_KEY: 'e2e-key',
    BROWSER: `${repoRoot}/tests/support/fake_browser.sh`,
    QUORVEL_TEST_BROWSER_FOLLOW: '1',
    QUORVEL_ANAF_BASE_URL: 'http://127.0.0.1:9',
    QUORVEL_RETRY_SCALE: '0.001',
    ...tokens.env,
  },
});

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

const messageRow = (page, id) => page.locator(`[data-testid="efactura-message"][data-message-id="${id}"]`);

test('signed in to the cloud: a synchronisation fetches the messages, and each message shows its files', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/cloud');
  await page.getByTestId('cloud-sign-in').click();
  await page.getByTestId('cloud-email').waitFor({ timeout: 30_000 });

  // Without the business's fiscal code the synchronisation cannot run, and says why.
  await app.program.api('PUT', '/api/business-settings', { company_name: 'Firma Mea SRL' });
  await page.goto(app.program.url + '/#/efactura');
  await page.getByTestId('efactura-uses-cloud').getByText('Se folosește contul cloud maria@example.ro').waitFor();
  assert.equal(await page.getByTestId('efactura-certificate').count(), 0, 'no certificate to pick with the cloud');
  assert.equal(await page.getByTestId('efactura-sync-days').inputValue(), '40');
  await page.getByTestId('efactura-sync-button').click();
  await page.getByTestId('efactura-sync-failed')
    .getByText('Sync failed: Company tax ID (CIF) is not configured in Business Settings').waitFor();
  await screenshot(page, 'efactura-sync-failed');

  await app.program.api('PUT', '/api/business-settings', { company_name: 'Firma Mea SRL', reg_number: `RO${CIF}` });
  await page.reload();
  const lastSync = await page.getByTestId('efactura-last-sync').textContent();
  await page.getByTestId('efactura-sync-days').fill('30');
  let release;
  listGate = new Promise((r) => { release = r; });
  await page.getByTestId('efactura-sync-days').press('Enter');
  const button = page.getByTestId('efactura-sync-button');
  await page.locator('[data-testid="efactura-sync-button"][data-loading]').waitFor();
  assert.equal(await button.isDisabled(), true, 'a running synchronisation cannot be started again');
  release();
  listGate = null;

  const result = page.getByTestId('efactura-sync-result');
  await result.waitFor({ timeout: 30_000 });
  assert.equal(await result.getAttribute('data-warning'), 'false');
  assert.equal(await page.getByTestId('efactura-sync-total_fetched').textContent(), 'Total: 2');
  assert.equal(await page.getByTestId('efactura-sync-new_messages').textContent(), 'Noi: 2');
  assert.equal(await page.getByTestId('efactura-sync-updated_messages').textContent(), 'Actualizate: 0');
  assert.equal(await page.getByTestId('efactura-sync-errors').textContent(), 'Erori: 0');
  const listRequest = asked.find((u) => u.pathname === '/efactura/messages');
  assert.equal(listRequest.searchParams.get('cif'), CIF);
  assert.equal(listRequest.searchParams.get('days'), '30', 'the days typed are asked for');

  // The list and the time of the last synchronisation refresh by themselves.
  await messageRow(page, '3001').waitFor();
  await messageRow(page, '3002').waitFor();
  assert.notEqual(await page.getByTestId('efactura-last-sync').textContent(), lastSync);
  assert.match(await page.getByTestId('efactura-last-sync').textContent(), /^Ultima sincronizare: \d\d\.\d\d\.\d{4} \d\d:\d\d$/);
  assert.match(await messageRow(page, '3001').innerText(), /23\.09\.2025 18:32[\s\S]*Factură primită[\s\S]*FURNIZOR DE HARTIE SRL[\s\S]*Descărcat/i);
  assert.match(await messageRow(page, '3002').innerText(), /24\.09\.2025 10:05[\s\S]*CIF 11112222[\s\S]*Descărcat/i);
  await screenshot(page, 'efactura-synced');

  // A message's files: the archive and what it held, the invoice shown readably.
  await messageRow(page, '3001').click();
  const drawer = page.getByRole('dialog');
  const files = drawer.getByTestId('efactura-file');
  await files.first().waitFor();
  const names = await files.evaluateAll((rows) => rows.map((r) => r.getAttribute('data-filename')));
  assert.deepEqual(names.filter((n) => n.endsWith('.xml')).sort(), ['5001.xml', 'semnatura_5001.xml']);
  const zipName = names.find((n) => n.toLowerCase().endsWith('.zip'));
  assert.ok(zipName, `the archive is among the files: ${names}`);
  const invoiceRow = drawer.locator('[data-testid="efactura-file"][data-filename="5001.xml"]');
  assert.match(await invoiceRow.getByTestId('efactura-file-size').textContent(), /^\d+(,\d)? (B|KB)$/);
  const xml = drawer.getByTestId('efactura-xml');
  await xml.getByText(`<cbc:ID>${INVOICE_ID}</cbc:ID>`).first().waitFor();
  const shown = await xml.textContent();
  assert.match(shown, /^<\?xml[^\n]*\?>\n/, 'the declaration on its own line');
  assert.ok(shown.includes(`\n  <cbc:ID>${INVOICE_ID}</cbc:ID>\n`), 'one element a line, indented');
  await screenshot(page, 'efactura-message-files');

  // The signature shows when chosen; the archive downloads as ANAF sent it.
  await drawer.getByRole('button', { name: 'Arată semnatura_5001.xml' }).click();
  await xml.getByText('<SignatureValue>c2VtbmF0dXJh</SignatureValue>').waitFor();
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    drawer.locator(`[data-testid="efactura-file"][data-filename="${zipName}"]`).getByTestId('efactura-file-download').click(),
  ]);
  assert.equal(download.suggestedFilename(), zipName);
  assert.deepEqual(readFileSync(await download.path()), ZIPS['3001']);
  await page.keyboard.press('Escape');
  await drawer.waitFor({ state: 'hidden' });

  // A message the run could not keep turns the outcome into a warning; the rest is kept.
  listed = [...MESSAGES, CLASH];
  const synced = await page.getByTestId('efactura-last-sync').textContent();
  await page.getByTestId('efactura-sync-button').click();
  await page.locator('[data-testid="efactura-sync-result"][data-warning="true"]').waitFor({ timeout: 30_000 });
  await page.getByTestId('efactura-sync-result').getByText('Sincronizare încheiată cu erori').waitFor();
  const counts = await Promise.all(['total_fetched', 'new_messages', 'updated_messages', 'errors']
    .map((key) => page.getByTestId(`efactura-sync-${key}`).textContent()));
  assert.deepEqual(counts, ['Total: 3', 'Noi: 0', 'Actualizate: 2', 'Erori: 1']);
  assert.equal(await page.getByTestId('efactura-last-sync').textContent(), synced, 'a run with errors is not the last good one');
  await screenshot(page, 'efactura-sync-warning');
  listed = MESSAGES;
  app.assertClean();
});

test('not signed in and no token: the picker says so and points to the cloud account', async () => {
  await app.program.api('POST', '/api/auth/logout');
  const page = await app.open();
  await page.goto(app.program.url + '/#/efactura');
  const none = page.getByTestId('efactura-no-certificates');
  await none.getByText('Nu s-a găsit niciun certificat pe tokenurile conectate.', { exact: false }).waitFor();
  assert.equal(await page.getByTestId('efactura-sync-button').isDisabled(), true, 'nothing to synchronise with');
  assert.equal(await page.getByTestId('efactura-uses-cloud').count(), 0);
  await screenshot(page, 'efactura-no-certificates');
  await none.getByTestId('efactura-cloud-link').click();
  await page.getByTestId('cloud-sign-in').waitFor();
  assert.match(page.url(), /#\/settings\/cloud$/);
  app.assertClean();
});

test('not signed in, with a token: the certificate chosen is remembered and used', async () => {
  connectToken(['Firma Mea SRL', 'Ion Popescu']);
  const { identities } = await app.program.api('GET', '/api/efactura/identities');
  const expiry = (label) => identities.find((i) => i.label === label).expires_at.slice(0, 10).split('-').reverse().join('.');
  const page = await app.open();
  await page.goto(app.program.url + '/#/efactura');
  const picker = page.getByTestId('efactura-certificate');
  await picker.waitFor();
  assert.equal(await picker.inputValue(), '', 'with two certificates the user chooses');
  await page.getByTestId('efactura-sync-needs-certificate').waitFor();
  assert.equal(await page.getByTestId('efactura-sync-button').isDisabled(), true);

  await picker.click();
  await page.getByRole('option', { name: `Firma Mea SRL (expiră la ${expiry('Firma Mea SRL')})` }).waitFor();
  const chosen = `Ion Popescu (expiră la ${expiry('Ion Popescu')})`;
  await page.getByRole('option', { name: chosen }).click();
  await page.reload();
  await picker.waitFor();
  assert.equal(await picker.inputValue(), chosen, 'the choice outlives a restart');
  await screenshot(page, 'efactura-certificate-picker');

  // ANAF cannot be reached from here: the failure reaches the user, and it is not a missing label.
  await page.getByTestId('efactura-sync-button').click();
  const failed = page.getByTestId('efactura-sync-failed');
  await failed.waitFor({ timeout: 30_000 });
  const text = await failed.textContent();
  assert.match(text, /Sync failed: /);
  assert.doesNotMatch(text, /cert_label is required/);
  app.assertClean();
});

test('the screen speaks English too', async () => {
  const page = await app.open({ language: 'en' });
  await page.goto(app.program.url + '/#/efactura');
  await page.getByRole('button', { name: 'Synchronise' }).waitFor();
  await page.getByText('Choose the certificate the program connects to ANAF with.').waitFor();
  await messageRow(page, 'msg-2').click();
  await page.getByRole('dialog').getByText('No files for this message').waitFor();
  await screenshot(page, 'efactura-english-no-files');
  app.assertClean();
});
