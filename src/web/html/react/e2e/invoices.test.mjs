import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';
import { IBAN, romanianClient, sellingBusiness } from './support/business.mjs';

const app = useApp();
// A number with a hash and a blank: it must be encoded to reach the file endpoint.
const FIRST_NUMBER = 'QV/26 0001';

// The business, its account and series, and two clients: one complete, one without an address.
async function setUp() {
  const api = app.program.api;
  await sellingBusiness(app.program);
  const client = await romanianClient(app.program, { payment_due_days: 15 });
  const homeless = await api('POST', '/api/clients', {
    name: 'Ion Popescu',
    address: '',
    county: 'Cluj',
    custom_fields: { CUI: '0000000000000' },
  });
  return { client, homeless };
}

let clients;
let firstId;

function today() {
  const d = new Date();
  return [d.getDate(), d.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('.') + '.' + d.getFullYear();
}

async function download(page, testId) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByTestId(testId).click()]);
  return readFileSync(await file.path());
}

async function expectText(locator, text) {
  await locator.filter({ hasText: text }).waitFor();
  assert.equal((await locator.textContent()).trim(), text);
}

test('an invoice is typed line by line with live totals and issued', async () => {
  const page = await app.open();
  // Without clients a new invoice says where to start.
  await page.goto(app.program.url + '/#/invoices');
  await page.getByTestId('new-invoice').first().click();
  await page.getByTestId('go-to-clients').waitFor();
  await screenshot(page, 'invoices-no-clients');

  clients = await setUp();
  await page.goto(app.program.url + `/#/clients/${clients.client.id}/invoices`);
  await page.reload();
  await page.getByText('Nicio factură pentru acest client').waitFor();
  await screenshot(page, 'invoices-empty');
  await page.getByTestId('new-invoice').first().click();

  // Series, its next number and the default account are preselected.
  await page.waitForFunction(
    (n) => document.querySelector('[data-testid="invoice-number"]')?.value === n,
    FIRST_NUMBER,
  );
  assert.equal(await page.getByTestId('invoice-bank-account').inputValue(), `Cont principal · ${IBAN} (RON)`);

  // First line by filling, the second entirely from the keyboard, the third by the button.
  await page.getByTestId('line-0-description').fill('Dezvoltare aplicație');
  await page.getByTestId('line-0-quantity').fill('12,5');
  await page.getByTestId('line-0-unit_price').fill('1.234,57');
  await page.getByTestId('line-0-vat_rate').fill('19');
  // 12,5 × 1.234,57 = 15.432,125: a tie that binary floats would round down.
  await expectText(page.getByTestId('line-0-subtotal'), '15.432,13 lei');

  await page.keyboard.press('Alt+n');
  await page.getByTestId('line-1-description').waitFor();
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'line-1-description');
  await page.keyboard.type('Licență anuală');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('2');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('pieces');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Tab');
  await page.keyboard.type('850');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Control+a');
  await page.keyboard.type('19');

  await page.getByTestId('add-line').click();
  await page.getByTestId('line-2-description').fill('Găzduire');
  await page.getByTestId('line-2-unit_price').fill('0,99');
  await page.getByTestId('line-2-vat_rate').fill('0');

  await page.getByTestId('totals-estimate').waitFor();
  await expectText(page.getByTestId('total-subtotal'), '17.133,12 lei');
  await expectText(page.getByTestId('total-total_vat'), '3.255,10 lei');
  await expectText(page.getByTestId('total-total_amount'), '20.388,22 lei');
  await screenshot(page, 'invoices-editor');

  await page.getByTestId('invoice-save').click();
  await page.getByTestId('invoice-title').filter({ hasText: FIRST_NUMBER }).waitFor();
  // The program's own totals agree with the estimate.
  await expectText(page.getByTestId('total-total_amount'), '20.388,22 lei');
  await expectText(page.getByTestId('total-total_vat'), '3.255,10 lei');
  const id = Number(/#\/invoices\/(\d+)$/.exec(page.url())[1]);
  const stored = await app.program.api('GET', `/api/invoices-db/${id}`);
  assert.deepEqual(
    stored.items.map((i) => [i.description, i.quantity, i.unit, i.unit_price, i.vat_rate]),
    [
      ['Dezvoltare aplicație', 12.5, 'hours', 1234.57, 0.19],
      ['Licență anuală', 2, 'pieces', 850, 0.19],
      ['Găzduire', 1, 'hours', 0.99, 0],
    ],
  );
  assert.equal(stored.total_amount, 20388.22);
  firstId = id;
  app.assertClean();
});

test('its PDF and XML are generated, viewed inline and downloaded, and an edit discards them', async () => {
  const page = await app.open();
  await page.goto(app.program.url + `/#/invoices/${firstId}`);

  // PDF: generated, shown inline from the file endpoint, downloaded.
  await page.getByTestId('pdf-missing').waitFor();
  await page.getByTestId('generate-pdf').click();
  await page.getByTestId('pdf-ready').waitFor();
  const preview = page.getByTestId('pdf-preview');
  await preview.waitFor();
  assert.equal(await preview.getAttribute('data'), '/api/invoices/QV%2F26%200001/file/pdf');
  const inline = await page.evaluate(async (url) => {
    const r = await fetch(url);
    return { status: r.status, type: r.headers.get('content-type'), head: new TextDecoder().decode((await r.arrayBuffer()).slice(0, 5)) };
  }, await preview.getAttribute('data'));
  assert.deepEqual(inline, { status: 200, type: 'application/pdf', head: '%PDF-' });
  const pdf = await download(page, 'download-pdf');
  assert.equal(pdf.subarray(0, 5).toString('latin1'), '%PDF-');

  // XML: generated and downloaded, naming the invoice.
  await page.getByTestId('generate-xml').click();
  await page.getByTestId('xml-ready').waitFor();
  const xml = (await download(page, 'download-xml')).toString('utf8');
  assert.match(xml, /<cbc:ID>QV\/26 0001<\/cbc:ID>/);
  assert.match(xml, /RO87654321/);
  await screenshot(page, 'invoices-view');

  // Editing a line: new estimate, new stored totals, and the old files are gone.
  await page.getByTestId('invoice-edit').click();
  await page.getByTestId('line-1-quantity').waitFor();
  assert.equal(await page.getByTestId('line-0-unit_price').inputValue(), '1.234,57');
  await page.getByTestId('line-1-quantity').fill('3');
  await expectText(page.getByTestId('total-total_amount'), '21.399,72 lei');
  await screenshot(page, 'invoices-edit');

  // Were the program to refuse a line field, its 422 lands beside that field.
  await page.route('**/api/invoices-db/*', async (route) => {
    if (route.request().method() !== 'PATCH') return route.continue();
    const body = route.request().postDataJSON();
    body.items[1].quantity = 'trei';
    return route.continue({ postData: JSON.stringify(body) });
  });
  await page.getByTestId('line-1-quantity').press('Enter');
  await page.waitForFunction(
    () => document.querySelector('[data-testid="line-1-quantity"]')?.getAttribute('aria-invalid') === 'true',
  );
  assert.match(page.url(), /\/edit$/);
  await screenshot(page, 'invoices-line-422');
  await page.unroute('**/api/invoices-db/*');

  await page.getByTestId('line-1-quantity').press('Enter');
  await page.getByTestId('invoice-title').waitFor();
  await expectText(page.getByTestId('total-total_amount'), '21.399,72 lei');
  await expectText(page.getByTestId('total-subtotal'), '17.983,12 lei');
  await page.getByTestId('pdf-missing').waitFor();
  await page.getByTestId('xml-missing').waitFor();
  await screenshot(page, 'invoices-edited');
  app.assertClean();
});

test('the program refuses the XML of a client without an address, and says why', async () => {
  const created = await app.program.api('POST', '/api/invoices', {
    client_id: clients.homeless.id,
    invoice_series_id: (await app.program.api('GET', '/api/invoice-series')).invoice_series[0].id,
    invoice_number: 'QV/26 0100',
    items: [{ description: 'Consultanță', quantity: 2, unit: 'hours', unit_price: 150, vat_rate: 0.19 }],
    issue_date: '2026-12-10',
    bank_account_iban: IBAN,
  });
  const page = await app.open();
  await page.goto(app.program.url + `/#/invoices/${created.invoice.id}`);
  await page.getByTestId('generate-xml').click();
  await page
    .getByText("Cannot generate the e-Factura XML: the national system requires the client's address.")
    .waitFor();
  await page.getByTestId('xml-missing').waitFor();
  await screenshot(page, 'invoices-xml-refused');
  app.assertClean();
});

test('the lists keep their choices, a storno rejects impossible lines beside them, and deletes after asking', async () => {
  const page = await app.open();
  // Each client's page lists its own invoices.
  await page.goto(app.program.url + `/#/clients/${clients.homeless.id}`);
  await page.getByTestId('client-tab-invoices').click();
  await page.getByTestId('invoice-row').filter({ hasText: 'QV/26 0100' }).waitFor();
  assert.equal(await page.getByTestId('invoice-row').filter({ hasText: FIRST_NUMBER }).count(), 0);

  // The filter chosen in the list of all invoices is chosen again on the next visit.
  await page.goto(app.program.url + '/#/invoices');
  await page.getByTestId('invoice-row').filter({ hasText: 'QV/26 0100' }).waitFor();
  await page.getByTestId('filter-direction').click();
  await page.getByRole('option', { name: 'Emise (către clienți)' }).click();
  await page.goto(app.program.url + '/#/series');
  await page.goto(app.program.url + '/#/invoices');
  await page.reload();
  const row = page.getByTestId('invoice-row').filter({ hasText: FIRST_NUMBER });
  await row.waitFor();
  assert.equal(await page.getByTestId('filter-direction').inputValue(), 'Emise (către clienți)');
  assert.match(await row.textContent(), /Sigma Soft SRL/);
  await row.getByText('21.399,72 lei').waitFor();
  await row.getByText(today()).waitFor();
  await screenshot(page, 'invoices-list');

  // A storno with a positive quantity is stopped beside the quantity.
  await row.click();
  await page.getByRole('link', { name: 'Facturile clientului' }).click();
  await page.getByTestId('client-new-invoice').click();
  await page.getByTestId('invoice-type').getByText('Storno').click();
  await page.getByTestId('invoice-storno-of').fill(FIRST_NUMBER);
  await page.keyboard.press('Escape');
  await page.getByTestId('storno-copy-lines').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="line-0-quantity"]')?.value === '-12,5');
  await page.getByTestId('line-2-quantity').fill('1');
  await page.getByTestId('invoice-save').click();
  await page.getByText('Pe o storno, cantitățile sunt negative').waitFor();
  assert.equal(await page.getByTestId('line-2-quantity').getAttribute('aria-invalid'), 'true');
  await expectText(page.getByTestId('total-total_amount'), '-21.397,74 lei');
  await screenshot(page, 'invoices-storno-error');
  await page.getByTestId('line-2-quantity').fill('-1');
  await page.getByTestId('invoice-save').click();
  // The invoice made through the API took 0002.
  await page.getByTestId('invoice-title').filter({ hasText: 'QV/26 0003' }).waitFor();
  await expectText(page.getByTestId('total-total_amount'), '-21.399,72 lei');

  // Deleting asks first, then returns to the client's list.
  await page.getByTestId('invoice-delete').click();
  await page.getByTestId('confirm-delete').click();
  await page.getByTestId('invoices-count').filter({ hasText: '1 factură' }).waitFor();
  assert.equal(await page.getByTestId('invoice-row').filter({ hasText: 'QV/26 0003' }).count(), 0);
  app.assertClean();
});

test("prices in the client's currency are converted into the invoice currency at the typed rate", async () => {
  const euro = await app.program.api('POST', '/api/clients', {
    name: 'Euro Consult GmbH',
    address: 'Hauptstraße 1',
    currency: 'EUR',
    hourly_rate: 85,
    custom_fields: { CUI: 'DE123456789' },
  });
  const page = await app.open();
  await page.goto(app.program.url + `/#/invoices/new?client=${euro.id}`);
  await page.getByTestId('client-currency').filter({ hasText: 'EUR' }).waitFor();
  // Issued in the business's own currency; the rate names both currencies.
  assert.equal(await page.getByTestId('invoice-currency').inputValue(), 'RON');
  await page.getByLabel('Curs: 1 EUR = ? RON').fill('4,9767');
  // A new line starts at the client's hourly rate.
  assert.equal(await page.getByTestId('line-0-unit_price').inputValue(), '85');
  await page.getByTestId('line-0-description').fill('Consultanță tehnică');
  await page.getByTestId('line-0-quantity').fill('10');
  await page.getByTestId('line-0-vat_rate').fill('19');
  await expectText(page.getByTestId('total-total_amount'), '1.011,50 EUR');
  // Each converted figure is rounded by itself: 4.230,20 + 803,74 is not 5.033,93.
  await expectText(page.getByTestId('converted-subtotal'), '4.230,20 lei');
  await expectText(page.getByTestId('converted-total_vat'), '803,74 lei');
  await expectText(page.getByTestId('converted-total_amount'), '5.033,93 lei');
  await screenshot(page, 'invoices-currencies');

  await page.getByTestId('invoice-save').click();
  await page.getByTestId('invoice-rate').filter({ hasText: '1 EUR = 4,9767 RON' }).waitFor();
  await expectText(page.getByTestId('total-total_amount'), '1.011,50 EUR');
  await expectText(page.getByTestId('converted-total_amount'), '5.033,93 lei');
  // The list shows the total the program stored, in the invoice currency.
  await page.getByRole('link', { name: 'Facturile clientului' }).click();
  await page.getByTestId('invoice-row').getByText('5.033,93 lei').waitFor();
  app.assertClean();
});
