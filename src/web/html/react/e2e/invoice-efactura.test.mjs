import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { useApp } from './support/harness.mjs';
import { initToken, tokenFolder, writeIdentity } from './support/token.mjs';
import { startStandIn } from './support/stand-in.mjs';
import { repoRoot } from './support/program.mjs';
import { screenshot } from './support/browser.mjs';

// One loopback server stands in for the cloud: its sign-in, and the e-Factura calls it relays
// to ANAF. The first upload is refused outright, the second is rejected once ANAF is done with
// it, the third (after an edit) is accepted.
const USER = { id_token: 'e2e-id-token', refresh_token: 'e2e-refresh', email: 'maria@example.ro', name: 'Maria Ionescu' };
const UPLOAD_NS = 'mfp:anaf:dgti:spv:respUploadFisier:v1';
const STATE_NS = 'mfp:anaf:dgti:efactura:stareMesajFactura:v1';
const uploads = [];
const asked = [];
// What ANAF says about upload 7001 until it is done with it.
let verdict7001 = 'in prelucrare';

// ANAF's report of a rejection: a ZIP holding the reasons.
const errorArchive = execFileSync('python3', [
  '-c',
  `import io, sys, zipfile
b = io.BytesIO()
with zipfile.ZipFile(b, 'w') as z:
    z.writestr('8001.xml', '<header><Error errorMessage="E: cod postal lipsa"/></header>')
sys.stdout.buffer.write(b.getvalue())`,
]);

const standInUrl = await startStandIn((req, res, url) => {
  asked.push(`${req.method} ${url.pathname}${url.search}`);
  const reply = (status, type, body) => {
    res.writeHead(status, { 'Content-Type': type });
    res.end(body);
  };
  const json = (status, body) => reply(status, 'application/json', JSON.stringify(body));
  const xml = (body) => reply(200, 'text/xml', body);
  const signedIn = req.headers.authorization === `Bearer ${USER.id_token}`;
  if (url.pathname === '/login') {
    const back = new URL(url.searchParams.get('callback'));
    for (const key of ['id_token', 'refresh_token', 'email', 'name']) back.searchParams.set(key, USER[key]);
    res.writeHead(302, { Location: back.toString() });
    res.end();
  } else if (url.pathname === '/firebase-login') {
    json(signedIn ? 200 : 401, signedIn ? { ok: true } : { detail: 'Invalid token' });
  } else if (url.pathname === '/anaf/oauth/status') {
    json(200, { connected: true, cif: url.searchParams.get('cif'), expires_at: '2027-06-30T12:00:00+03:00' });
  } else if (url.pathname === '/v1/token') {
    json(200, { id_token: USER.id_token, expires_in: '3600' });
  } else if (!signedIn) {
    json(401, { detail: 'Invalid token' });
  } else if (req.method === 'POST' && url.pathname === '/efactura/upload') {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      uploads.push({ query: url.search, body });
      if (uploads.length === 1)
        xml(`<header xmlns="${UPLOAD_NS}" ExecutionStatus="1"><Errors errorMessage="Fisierul nu respecta schema UBL"/></header>`);
      else xml(`<header xmlns="${UPLOAD_NS}" ExecutionStatus="0" index_incarcare="${7000 + uploads.length - 1}"/>`);
    });
  } else if (url.pathname === '/efactura/upload/7001/status') {
    xml(verdict7001 === 'nok'
      ? `<header xmlns="${STATE_NS}" stare="nok" id_descarcare="8001"/>`
      : `<header xmlns="${STATE_NS}" stare="in prelucrare"/>`);
  } else if (url.pathname === '/efactura/upload/7002/status') {
    xml(`<header xmlns="${STATE_NS}" stare="ok" id_descarcare="8002"/>`);
  } else if (url.pathname === '/efactura/messages/8001/download') {
    reply(200, 'application/zip', errorArchive);
  } else {
    json(404, { detail: 'Not found' });
  }
});

const app = useApp({
  env: {
    QUORVEL_CLOUD_API_URL: standInUrl,
    QUORVEL_CLOUD_WEB_URL: standInUrl,
    QUORVEL_FIREBASE_TOKEN_URL: `${standInUrl}/v1/token`,
    QUORVEL_FIREBASE_API_KEY: 'e2e-key',
    BROWSER: `${repoRoot}/tests/support/fake_browser.sh`,
    QUORVEL_TEST_BROWSER_FOLLOW: '1',
  },
});

// A SoftHSM2 token holding two client certificates (each with its key), issued by a test CA.
const PIN = 'e2e-pin-4711';
function makeToken(subjects) {
  const token = tokenFolder('token');
  initToken(token, 'e2e', PIN);
  token.run('openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'ca.key', '-out', 'ca.crt',
    '-subj', '/CN=E2E Test CA', '-days', '30');
  writeFileSync(join(token.dir, 'client.ext'), 'basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n');
  subjects.forEach((subject, i) => {
    const name = `client${i}`;
    token.run('openssl', 'req', '-new', '-newkey', 'rsa:2048', '-nodes', '-keyout', `${name}.key`, '-out', `${name}.csr`, '-subj', subject);
    token.run('openssl', 'x509', '-req', '-in', `${name}.csr`, '-CA', 'ca.crt', '-CAkey', 'ca.key', '-set_serial', String(100 + i),
      '-days', '30', '-extfile', 'client.ext', '-outform', 'DER', '-out', `${name}.der`);
    writeIdentity(token, { token: 'e2e', pin: PIN, name, label: name, id: `0${i + 1}` });
  });
  return { ...token.env, QUORVEL_PKCS11_PIN: PIN };
}

// A second program, never signed in, whose e-Factura calls go with a certificate from the token
// to an ANAF address where nothing listens.
const certApp = useApp({
  env: {
    ...makeToken(['/CN=Ana Pop/O=Firma Mea SRL', '/CN=Ion Pop/O=Firma Mea SRL']),
    QUORVEL_ANAF_BASE_URL: 'https://127.0.0.1:9',
  },
});

// A business that can issue e-Factura invoices and one invoice to a Romanian client.
async function setUp(api = app.program.api) {
  await api('PUT', '/api/business-settings', {
    company_name: 'Firma Mea SRL', address: 'Str. Memorandumului 28', country: 'Romania', county: 'Cluj',
    city: 'Cluj-Napoca', reg_number: 'RO12345678', tax_id: 'J12/345/2020', vat_code: 'RO12345678',
    vat_payer: true, contact: 'Ana Pop',
  });
  await api('POST', '/api/bank-accounts', {
    account_name: 'Main', bank_name: 'ING Bank', bank_type: 'ING Bank', iban: 'RO49 AAAA 1B31 0075 9384 0000',
    swift_code: 'INGBROBU', is_default: true,
  });
  const client = await api('POST', '/api/clients', {
    name: 'Client Exemplu SA', address: 'Str. Exemplu 1', country: 'Romania', county: 'București',
    city: 'Sector 3', custom_fields: { CUI: 'RO18547290' },
  });
  const series = await api('POST', '/api/invoice-series', { name: 'F', prefix: 'F', separator: '-' });
  const invoice = await api('POST', '/api/invoices', {
    client_id: client.id, invoice_series_id: series.id, invoice_number: 'F-0001', issue_date: '2025-01-15',
    bank_account_iban: 'RO49 AAAA 1B31 0075 9384 0000',
    items: [{ description: 'Dezvoltare', quantity: 10, unit_price: 100, unit: 'hours', vat_rate: 0.19 }],
  });
  return { clientId: client.id, seriesId: series.id, invoiceId: invoice.invoice.id };
}

let ids;

test('an invoice sent through the cloud: refused, rejected with ANAF\'s reason, corrected and accepted', async () => {
  ids = await setUp();
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/cloud');
  await page.getByTestId('cloud-sign-in').click();
  await page.getByTestId('cloud-email').waitFor({ timeout: 30_000 });

  await page.goto(`${app.program.url}/#/invoices/${ids.invoiceId}`);
  const state = page.getByTestId('efactura-state');
  const send = page.getByTestId('efactura-send');
  await page.getByText('Se trimite prin contul cloud maria@example.ro; certificatul nu este necesar.').waitFor();
  assert.equal(await send.textContent(), 'Trimite în e-Factura');
  await page.getByTestId('invoice-edit').waitFor();

  // Refused at the door: the user reads ANAF's reason, and may send again.
  await send.click();
  await page.getByText('Factura nu a fost trimisă în e-Factura').waitFor();
  await page.getByText('e-Factura upload refused: Fisierul nu respecta schema UBL').waitFor();
  await state.filter({ hasText: 'Refuzată: Fisierul nu respecta schema UBL' }).waitFor();
  await send.filter({ hasText: 'Trimite din nou în e-Factura' }).waitFor();
  await screenshot(page, 'invoice-efactura-refused');

  // Taken: being processed, and no longer editable.
  await send.click();
  await page.getByText('Factura F-0001 a fost trimisă în e-Factura (index de încărcare 7001).').waitFor();
  await state.filter({ hasText: 'Trimisă, în procesare' }).waitFor();
  await send.waitFor({ state: 'detached' });
  assert.equal(await page.getByTestId('invoice-edit').count(), 0);
  await page.getByTestId('efactura-state-badge').filter({ hasText: 'În procesare' }).waitFor();

  // Asked too early, ANAF is still at it; once done, its reason comes from the error report.
  await page.getByTestId('efactura-check').click();
  await page.getByText(/Index de încărcare 7001 · verificată la \d\d\.\d\d\.\d{4} \d\d:\d\d/).waitFor();
  assert.equal(await state.textContent(), 'Trimisă, în procesare');
  await screenshot(page, 'invoice-efactura-processing');
  verdict7001 = 'nok';
  await page.getByTestId('efactura-check').click();
  await state.filter({ hasText: 'Respinsă: E: cod postal lipsa' }).waitFor();
  await page.getByText('ANAF a respins factura. Corectează-o și trimite-o din nou.').waitFor();
  await page.getByTestId('invoice-edit').waitFor();
  await screenshot(page, 'invoice-efactura-rejected');

  // The client's list shows the state per invoice.
  await page.goto(`${app.program.url}/#/clients/${ids.clientId}/invoices`);
  const row = page.getByTestId('invoice-row').filter({ hasText: 'F-0001' });
  await row.getByTestId('efactura-state-badge').filter({ hasText: 'Respinsă' }).waitFor();
  await screenshot(page, 'invoice-efactura-list');

  // Corrected and sent again, then accepted.
  await row.click();
  await page.getByTestId('invoice-edit').click();
  await page.getByTestId('line-0-description').fill('Dezvoltare aplicație');
  await page.getByTestId('line-0-description').press('Enter');
  await state.filter({ hasText: 'Respinsă' }).waitFor();
  await send.click();
  await state.filter({ hasText: 'Trimisă, în procesare' }).waitFor();
  await page.getByTestId('efactura-check').click();
  await state.filter({ hasText: 'Acceptată' }).waitFor();
  await page.getByText('ANAF a acceptat factura; nu mai poate fi modificată.').waitFor();
  assert.equal(await page.getByTestId('invoice-edit').count(), 0);
  assert.equal(await send.count(), 0);
  await screenshot(page, 'invoice-efactura-accepted');

  // The cloud got the invoice's XML each time, for the business's fiscal code.
  assert.equal(uploads.length, 3);
  for (const upload of uploads) {
    assert.match(upload.query, /cif=12345678/);
    assert.match(upload.query, /standard=UBL/);
    assert.match(upload.body, /<cbc:ID>F-0001<\/cbc:ID>/);
  }
  assert.doesNotMatch(uploads[1].body, /Dezvoltare aplicație/);
  assert.match(uploads[2].body, /Dezvoltare aplicație/);
  assert.ok(asked.includes('GET /efactura/messages/8001/download?cif=12345678'), 'the error report was fetched');
  app.assertClean();
});

test('signed out and with no certificate on the token, sending waits for one (in English too)', async () => {
  await app.program.api('POST', '/api/auth/logout');
  const page = await app.open({ language: 'en' });
  const second = await app.program.api('POST', '/api/invoices', {
    client_id: ids.clientId, invoice_series_id: ids.seriesId, invoice_number: 'F-0002', issue_date: '2025-02-01',
    bank_account_iban: 'RO49 AAAA 1B31 0075 9384 0000',
    items: [{ description: 'Mentenanță', quantity: 1, unit_price: 500, unit: 'service', vat_rate: 0.19 }],
  });
  await page.goto(`${app.program.url}/#/invoices/${second.invoice.id}`);
  await page.getByTestId('efactura-no-certificate').filter({ hasText: 'No digital certificate found on the token.' }).waitFor();
  assert.equal(await page.getByTestId('efactura-send').isDisabled(), true);
  assert.equal(await page.getByTestId('efactura-state').count(), 0);

  await page.goto(`${app.program.url}/#/invoices/${ids.invoiceId}`);
  await page.getByTestId('efactura-state').filter({ hasText: 'Accepted' }).waitFor();
  await screenshot(page, 'invoice-efactura-english');
  app.assertClean();
});

test('without the cloud a certificate is chosen, kept for the business, and a failed upload is explained', async () => {
  const { invoiceId } = await setUp(certApp.program.api);
  const page = await certApp.open();
  await page.goto(`${certApp.program.url}/#/invoices/${invoiceId}`);
  const picker = page.getByTestId('efactura-certificate');
  await picker.waitFor();
  const send = page.getByTestId('efactura-send');
  assert.equal(await send.isDisabled(), true, 'two certificates: the user chooses');
  await picker.click();
  const options = page.getByRole('option');
  await options.first().waitFor();
  const names = await options.allInnerTexts();
  assert.equal(names.length, 2);
  const second = names[1];
  await options.nth(1).click();
  await screenshot(page, 'invoice-efactura-certificate');

  // The choice outlives a reload of the window.
  await page.reload();
  await page.waitForFunction((text) => document.querySelector('[data-testid="efactura-certificate"]')?.value === text, second);
  await send.click();
  await page.getByText('Factura nu a fost trimisă în e-Factura').waitFor();
  await page.getByText(/^e-Factura upload failed: /).waitFor();
  assert.equal(await page.getByTestId('efactura-state').count(), 0, 'nothing reached ANAF, nothing is recorded');
  await screenshot(page, 'invoice-efactura-upload-failed');
  certApp.assertClean();
});
