import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';
import { isoDay, romanianClient, sellingBusiness } from './support/business.mjs';

const app = useApp();
const TODAY = isoDay(new Date());

// A business with a Romanian and a German client, three issued invoices (one of them old and
// never sent to e-Factura), a received e-Factura invoice and the sent message of an issued one.
async function setUp() {
  const api = app.program.api;
  const business = await sellingBusiness(app.program);
  const { sql, message: storeMessage } = business;
  const sigma = await romanianClient(app.program);
  const euro = await api('POST', '/api/clients', {
    name: 'Euro Consult GmbH',
    address: 'Hauptstraße 1',
    country: 'DE',
    currency: 'RON',
    custom_fields: { CUI: 'DE123456789' },
  });
  const issue = business.issue;
  const old = await issue(sigma, 'QV/26 0001', '2026-11-02', 1000);
  await issue(euro, 'QV/26 0002', '2026-11-03', 500);
  const sent = await issue(sigma, 'QV/26 0003', TODAY, 200);
  sql(`INSERT INTO known_businesses (cui, name, reg_com, created_at, updated_at)
    VALUES ('11223344', 'FURNIZOR DE HARTIE SRL', 'J12/7/2019', 'x', 'x')`);
  storeMessage({ id: '3001234567', created: '2026-12-01 10:15:00.000000', type: 'FACTURA PRIMITA',
    seller: '11223344', buyer: '12345678', number: 'FH-778', total: 1190 });
  storeMessage({ id: '3001234568', created: `${TODAY} 09:00:00.000000`, type: 'FACTURA TRIMISA',
    seller: '12345678', buyer: '87654321', number: 'QV/26 0003', total: 238 });
  return { oldId: old.invoice.id, sentId: sent.invoice.id };
}

const rowOf = (page, text) => page.getByTestId('invoice-row').filter({ hasText: text });

async function numbers(page) {
  await page.getByTestId('invoices-list').waitFor();
  return page.getByTestId('invoice-row').evaluateAll((rows) => rows.map((r) => r.querySelector('[data-testid="row-number"]').textContent.trim()));
}

async function waitNumbers(page, expected) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll('[data-testid="invoice-row"]')].map((r) => r.querySelector('[data-testid="row-number"]').textContent.trim())) ===
      JSON.stringify(want),
    expected,
  );
}

async function pick(page, testId, option) {
  await page.getByTestId(testId).click();
  await page.getByRole('option', { name: option, exact: true }).click();
  await page.keyboard.press('Escape');
}

async function toggleTag(page, row, tag) {
  await row.getByTestId('row-tags').click();
  const box = page.getByTestId('row-tags-menu').getByTestId(`tag-option-${tag}`);
  const before = await box.isChecked();
  await box.click();
  await page.waitForFunction(
    ([id, want]) => document.querySelector(`[data-testid="tag-option-${id}"]`)?.checked === want,
    [tag, !before],
  );
  await page.keyboard.press('Escape');
  await page.getByTestId('row-tags-menu').waitFor({ state: 'detached' });
}

let ids;

test('issued, e-Factura and external invoices in one list, filtered, tagged in place and opened', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/invoices');
  await page.getByText('Nicio factură încă').waitFor();
  await page.getByTestId('empty-state').getByTestId('new-external').waitFor();
  await screenshot(page, 'invoice-list-empty');

  ids = await setUp();
  await page.reload();
  await waitNumbers(page, ['QV/26 0003', 'FH-778', 'QV/26 0002', 'QV/26 0001']);

  // Each row says where it comes from, with whom, when and for how much.
  const received = rowOf(page, 'FH-778');
  assert.equal(await received.getAttribute('data-record-type'), 'efactura');
  assert.match(await received.textContent(), /FH-778.*FURNIZOR DE HARTIE SRL.*01\.12\.2026.*1\.190,00 lei.*e-Factura primită/);
  assert.equal(await rowOf(page, 'QV/26 0003').getAttribute('data-record-type'), 'matched');
  assert.match(await rowOf(page, 'QV/26 0001').textContent(), /Sigma Soft SRL.*02\.11\.2026.*1\.190,00 lei.*Emisă.*Creată/);

  // Only the old invoice to the Romanian client is late for e-Factura.
  assert.equal(await page.getByTestId('efactura-overdue').count(), 1);
  const overdue = rowOf(page, 'QV/26 0001').getByTestId('efactura-overdue');
  await overdue.hover();
  await page.getByText('Netrimisă în e-Factura de peste 5 zile lucrătoare de la emitere').waitFor();
  await screenshot(page, 'invoice-list-overdue');
  await page.mouse.move(0, 0);

  // An invoice from a foreign supplier, typed in by hand: refused at 0, then saved.
  await page.getByTestId('new-external').click();
  await page.getByTestId('external-counterpart').fill('Hetzner Online GmbH');
  await page.getByTestId('external-number').fill('R0012345678');
  await page.getByTestId('external-date').fill('15.11.2026');
  await page.getByTestId('external-amount').fill('0');
  await page.getByTestId('external-save').click();
  await page.getByText('Suma trebuie să fie mai mare decât 0').waitFor();
  await page.getByTestId('external-amount').fill('1.250,50');
  await page.getByTestId('external-save').click();
  await page.getByText('Factura externă a fost salvată').waitFor();
  const hetzner = rowOf(page, 'R0012345678');
  await hetzner.waitFor();
  assert.match(await hetzner.textContent(), /Hetzner Online GmbH.*15\.11\.2026.*1\.250,50 EUR.*Externă/);

  // The same number again is refused in the program's own words.
  await page.getByTestId('new-external').click();
  await page.getByTestId('external-counterpart').fill('Alt furnizor');
  await page.getByTestId('external-number').fill(' R0012345678 ');
  await page.getByTestId('external-date').fill('16.11.2026');
  await page.getByTestId('external-amount').fill('10');
  await page.getByTestId('external-save').click();
  await page.getByText("External invoice with number 'R0012345678' already exists").waitFor();
  await page.keyboard.press('Escape');

  // Clicking the external row edits it.
  await hetzner.click();
  await page.waitForFunction(() => document.querySelector('[data-testid="external-amount"]')?.value === '1.250,50');
  await page.getByTestId('external-amount').fill('1.300');
  await page.getByTestId('external-amount').press('Enter');
  await hetzner.getByText('1.300,00 EUR').waitFor();
  await waitNumbers(page, ['QV/26 0003', 'FH-778', 'R0012345678', 'QV/26 0002', 'QV/26 0001']);
  await screenshot(page, 'invoice-list-all');

  // Tags put on and taken off in place: an issued invoice and an e-Factura message.
  await toggleTag(page, rowOf(page, 'QV/26 0001'), 'paid');
  await rowOf(page, 'QV/26 0001').getByTestId('tag-paid').waitFor();
  await toggleTag(page, received, 'paid');
  await received.getByTestId('tag-paid').filter({ hasText: 'Plătită' }).waitFor();
  await toggleTag(page, received, 'received');
  await received.getByTestId('tag-received').waitFor();
  const stored = await app.program.api('GET', '/api/invoices/unified?tags=received');
  assert.deepEqual(stored.invoices.map((i) => [i.efactura_message_id_fk, i.tags.sort()]), [['3001234567', ['paid', 'received']]]);
  await screenshot(page, 'invoice-list-tags');

  // Filters: direction, required and excluded tags, and the text search of the page.
  await pick(page, 'filter-direction', 'Primite (de la furnizori)');
  await waitNumbers(page, ['FH-778', 'R0012345678']);
  await pick(page, 'filter-tags', 'Plătită');
  await waitNumbers(page, ['FH-778']);
  await page.getByTestId('filters-reset').click();
  await waitNumbers(page, ['QV/26 0003', 'FH-778', 'R0012345678', 'QV/26 0002', 'QV/26 0001']);
  await pick(page, 'filter-excluding-tags', 'Plătită');
  await waitNumbers(page, ['QV/26 0003', 'R0012345678', 'QV/26 0002']);
  await pick(page, 'filter-source', 'Emisă');
  await waitNumbers(page, ['QV/26 0003', 'QV/26 0002']);
  await page.getByTestId('invoices-search').fill('euro');
  await waitNumbers(page, ['QV/26 0002']);
  await page.getByTestId('invoices-search').fill('nimeni');
  await page.getByTestId('invoices-no-text-match').waitFor();
  await page.getByTestId('invoices-search').fill('');
  await screenshot(page, 'invoice-list-filtered');

  // The filters are kept for the next visit.
  await page.goto(app.program.url + '/#/series');
  await page.goto(app.program.url + '/#/invoices');
  await page.reload();
  await waitNumbers(page, ['QV/26 0003', 'QV/26 0002']);
  assert.equal(await page.getByTestId('filter-source').inputValue(), 'Emisă');
  await page.getByTestId('filters-reset').click();

  // The paid tag comes off again.
  await toggleTag(page, rowOf(page, 'QV/26 0001'), 'paid');
  await page.waitForFunction(() =>
    [...document.querySelectorAll('[data-testid="invoice-row"]')].every(
      (r) => !r.textContent.includes('QV/26 0001') || !r.querySelector('[data-testid="tag-paid"]'),
    ),
  );

  // Rows open where they live: an issued invoice its page, an e-Factura message its files in the inbox.
  await rowOf(page, 'QV/26 0001').click();
  await page.getByTestId('invoice-title').filter({ hasText: 'QV/26 0001' }).waitFor();
  await page.goBack();
  await received.click();
  await page.waitForURL(/#\/efactura\?message=3001234567$/);
  await page.getByTestId('efactura-files-drawer').getByText('3001234567', { exact: false }).first().waitFor();
  await page.keyboard.press('Escape');
  await page.waitForURL(/#\/efactura$/);

  // The old address of the external invoices shows them in this list.
  await page.goto(app.program.url + '/#/external-invoices');
  await waitNumbers(page, ['R0012345678']);
  assert.equal(await page.getByTestId('filter-source').inputValue(), 'Externă');
  await rowOf(page, 'R0012345678').getByTestId('row-delete').click();
  await page.getByTestId('confirm-delete').click();
  await page.getByText('Factura externă a fost ștearsă').waitFor();
  await page.getByText('Nicio factură nu se potrivește filtrelor').waitFor();
  assert.equal((await app.program.api('GET', '/api/external-invoices')).length, 0);
  await page.getByTestId('empty-state').getByRole('button', { name: 'Șterge filtrele' }).click();
  await waitNumbers(page, ['QV/26 0003', 'FH-778', 'QV/26 0002', 'QV/26 0001']);
  app.assertClean();
});

test('a long list comes in pages of 50 or 100', async () => {
  for (let n = 1; n <= 60; n++) {
    await app.program.api('POST', '/api/external-invoices', {
      counterpart_name: 'Furnizor Pagini',
      invoice_number: `P-${String(n).padStart(3, '0')}`,
      invoice_date: `2025-0${1 + (n % 9)}-${String(1 + (n % 28)).padStart(2, '0')}`,
      currency: 'EUR',
      amount: n,
    });
  }
  const page = await app.open();
  await page.goto(app.program.url + '/#/invoices');
  await page.getByTestId('invoices-count').filter({ hasText: '64 de facturi' }).waitFor();
  assert.equal((await numbers(page)).length, 50);
  await page.getByTestId('invoices-pages').getByRole('button', { name: '2', exact: true }).click();
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="invoice-row"]').length === 14);
  await screenshot(page, 'invoice-list-page-2');
  await pick(page, 'invoices-page-size', '100 / pagină');
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="invoice-row"]').length === 64);
  assert.equal(await page.getByTestId('invoices-pages').getByRole('button', { name: '2', exact: true }).count(), 0);
  await pick(page, 'invoices-page-size', '50 / pagină');
  app.assertClean();
});

// A 1×1 PNG: small, and shown by the browser in place.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

test('a receipt is attached to an issued invoice from the list, viewed and taken off again', async () => {
  await app.program.api('POST', `/api/invoices/${ids.oldId}/generate/pdf`);
  const page = await app.open();
  await page.goto(app.program.url + '/#/invoices');
  await pick(page, 'filter-source', 'Emisă');
  await waitNumbers(page, ['QV/26 0003', 'QV/26 0002', 'QV/26 0001']);
  const row = rowOf(page, 'QV/26 0001');
  await row.getByTestId('row-attachments').click();
  const drawer = page.getByTestId('attachments-drawer');
  await drawer.getByText('Documentele facturii QV/26 0001').waitFor();
  // The invoice's own PDF is listed apart from the attachments.
  await drawer.getByTestId('primary-documents').getByText(/\.pdf/).waitFor();
  await drawer.getByTestId('attachments-empty').waitFor();

  await drawer.getByTestId('attachment-dropzone').locator('input[type=file]').setInputFiles({
    name: 'chitanta-plata.png',
    mimeType: 'image/png',
    buffer: PNG,
  });
  await page.getByText('chitanta-plata.png a fost atașat facturii').waitFor();
  const attached = drawer.getByTestId('attachments').getByTestId('attachment-row');
  await attached.filter({ hasText: 'chitanta-plata.png' }).waitFor();
  await screenshot(page, 'invoice-list-attachments');

  // Viewed in a tab of its own, straight from the program.
  const [tab] = await Promise.all([page.waitForEvent('popup'), attached.getByTestId('attachment-view').click()]);
  await tab.waitForLoadState();
  assert.match(tab.url(), /\/api\/invoices\/QV%2F26%200001\/documents\/\d+\/download\?inline=true$/);
  const shown = await tab.evaluate(async () => {
    const r = await fetch(location.href);
    return { status: r.status, type: r.headers.get('content-type'), size: (await r.arrayBuffer()).byteLength };
  });
  assert.deepEqual(shown, { status: 200, type: 'image/png', size: PNG.length });
  await tab.close();

  // Taken off after asking; the file itself stays among the documents.
  await attached.getByTestId('attachment-remove').click();
  await page.getByTestId('confirm-delete').click();
  await page.getByText('Atașamentul a fost scos de pe factură').waitFor();
  await drawer.getByTestId('attachments-empty').waitFor();
  const stored = await app.program.api('GET', '/api/documents');
  assert.ok(stored.some((d) => d.filename === 'chitanta-plata.png'));
  await page.keyboard.press('Escape');
  await page.getByTestId('filters-reset').click();
  app.assertClean();
});

test('in English the list names its origins, tags and the e-Factura warning', async () => {
  const page = await app.open({ language: 'en' });
  await page.goto(app.program.url + '/#/invoices');
  await pick(page, 'filter-direction', 'Issued (to clients)');
  await waitNumbers(page, ['QV/26 0003', 'QV/26 0002', 'QV/26 0001']);
  const old = rowOf(page, 'QV/26 0001');
  assert.match(await old.textContent(), /Sigma Soft SRL.*02\.11\.2026.*1\.190,00 lei.*Issued.*Created/);
  await old.getByTestId('efactura-overdue').filter({ hasText: 'Not sent' }).waitFor();
  await toggleTag(page, old, 'sent');
  await old.getByTestId('tag-sent').filter({ hasText: 'Sent' }).waitFor();
  await screenshot(page, 'invoice-list-english');
  await page.getByTestId('filters-reset').click();
  app.assertClean();
});
