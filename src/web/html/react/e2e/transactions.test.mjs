import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();
const IBAN = 'RO49INGB0000999901234567';
const STATEMENT = readFileSync(new URL('./fixtures/ing-extras-2026-11.csv', import.meta.url));

// The statement goes in the way the bank screen sends it: a form upload.
async function importStatement(iban = IBAN, content = STATEMENT, name = 'ing-extras-2026-11.csv') {
  const form = new FormData();
  form.append('file', new Blob([content], { type: 'text/csv' }), name);
  const query = new URLSearchParams({ bank_account_iban: iban, document_format: 'csv', month_year: '2026-11' });
  const response = await fetch(`${app.program.url}/api/statement-imports/upload?${query}`, { method: 'POST', body: form });
  assert.equal(response.status, 200, await response.clone().text());
  return response.json();
}

async function setUp() {
  const api = app.program.api;
  await api('PUT', '/api/business-settings', {
    company_name: 'Atelier Nord SRL',
    reg_number: 'RO12345678',
    vat_code: 'RO12345678',
    vat_payer: true,
    address: 'Str. Memorandumului 28',
    city: 'Cluj-Napoca',
    county: 'Cluj',
    country: 'România',
    currency: 'RON',
  });
  await api('POST', '/api/bank-accounts', {
    account_name: 'Cont ING',
    bank_name: 'ING Bank',
    bank_type: 'ING Bank',
    iban: IBAN,
    currency: 'RON',
    is_default: true,
    is_active: true,
  });
  await api('POST', '/api/invoice-series', { name: 'Facturi 2026', prefix: 'QV/26', separator: ' ', counter_min_length: 4, is_default: true });
  const seriesId = (await api('GET', '/api/invoice-series')).invoice_series[0].id;
  const client = await api('POST', '/api/clients', {
    name: 'Client Exemplu SRL',
    address: 'Str. Exemplului 1',
    city: 'Cluj-Napoca',
    county: 'Cluj',
    country: 'România',
    currency: 'RON',
    custom_fields: { CUI: 'RO11111111' },
  });
  await api('POST', '/api/invoices', {
    client_id: client.id,
    invoice_series_id: seriesId,
    invoice_number: 'QV/26 0001',
    items: [{ description: 'Consultanță', quantity: 1, unit: 'hours', unit_price: 2100.84, vat_rate: 0.19 }],
    issue_date: '2026-11-01',
    bank_account_iban: IBAN,
  });
  const parent = await api('POST', '/api/transaction-categories', { name: 'Abonamente', color: '#3B82F6' });
  await api('POST', '/api/transaction-categories', { name: 'Software', color: '#8B5CF6', parent_id: parent.id });
  const imported = await importStatement();
  assert.equal(imported.new_imported, 3);
}

const row = (page, text) => page.getByTestId('transaction-row').filter({ hasText: text });
const text = async (locator) => (await locator.textContent()).trim();

async function rowCount(page, expected) {
  await page.waitForFunction((n) => document.querySelectorAll('[data-testid="transaction-row"]').length === n, expected);
}

async function transaction(counterparty) {
  const list = await app.program.api('GET', `/api/transactions?bank_account_iban=${IBAN}`);
  return list.find((t) => t.beneficiary_name === counterparty);
}

test('a month of an account is listed with its balances, filtered, and each transaction annotated', async () => {
  await setUp();
  const page = await app.open();
  await page.goto(app.program.url + '/#/bank');
  await page.getByTestId('go-transactions').click();
  await page.waitForURL(/#\/bank\/transactions/);

  // The screen opens on the month of the newest transaction.
  await rowCount(page, 3);
  assert.match(await page.getByTestId('month-picker').textContent(), /noiembrie 2026/i);
  assert.equal(await text(page.getByTestId('summary-opening')), '10.000,00 lei');
  assert.equal(await text(page.getByTestId('summary-income')), '2.500,00 lei');
  assert.equal(await text(page.getByTestId('summary-expenses')), '379,35 lei');
  assert.equal(await text(page.getByTestId('summary-closing')), '12.120,65 lei');
  const dates = await page.getByTestId('transaction-row').evaluateAll((rows) => rows.map((r) => r.firstElementChild.textContent));
  assert.deepEqual(dates, ['27.11.2026', '14.11.2026', '03.11.2026']);
  assert.equal(await text(row(page, 'Furnizor Test SRL').getByTestId('row-amount')), '-320,45 lei');
  await screenshot(page, 'transactions-month');

  // Filters narrow the month in hand and are kept.
  await page.getByTestId('filter-text').fill('furnizor');
  await rowCount(page, 1);
  await page.getByTestId('filter-text').fill('');
  await page.getByTestId('filter-direction').getByText('Încasări').click();
  await rowCount(page, 1);
  await row(page, 'Client Exemplu SRL').waitFor();
  await page.reload();
  await rowCount(page, 1);
  await page.getByTestId('filters-clear').click();
  await rowCount(page, 3);

  // The previous month is empty and says where transactions come from.
  await page.getByTestId('month-previous').click();
  await page.getByTestId('go-import').waitFor();
  await screenshot(page, 'transactions-empty-month');
  await page.getByTestId('month-next').click();
  await rowCount(page, 3);

  // Tags, a note and a category on the supplier's payment.
  await row(page, 'Furnizor Test SRL').click();
  const drawer = page.getByTestId('transaction-drawer');
  await drawer.getByTestId('detail-amount').getByText('-320,45 lei').waitFor();
  await drawer.getByTestId('field-counterpart_cui').getByText('RO22222222').waitFor();
  const tags = drawer.getByTestId('detail-tags');
  await tags.fill('abonament');
  await tags.press('Enter');
  await row(page, 'Furnizor Test SRL').getByTestId('row-tags').getByText('abonament').waitFor();
  await tags.fill('de-verificat');
  await tags.press('Enter');
  await row(page, 'Furnizor Test SRL').getByTestId('row-tags').getByText('de-verificat').waitFor();
  await tags.press('Backspace');
  await page.waitForFunction(() => !document.querySelector('[data-testid="transaction-row"] [data-testid="row-tags"]')?.textContent.includes('de-verificat'));
  await page.waitForTimeout(300);
  assert.deepEqual((await transaction('Furnizor Test SRL')).tags, ['abonament']);

  await drawer.getByTestId('detail-notes').fill('Abonament anual, plătit lunar');
  await drawer.getByTestId('detail-notes-save').click();
  await page.getByText('Nota a fost salvată').waitFor();
  assert.equal((await transaction('Furnizor Test SRL')).notes, 'Abonament anual, plătit lunar');

  await drawer.getByTestId('detail-category').click();
  await page.getByRole('option', { name: 'Abonamente / Software', exact: true }).click();
  await row(page, 'Furnizor Test SRL').getByTestId('row-category').getByText('Abonamente / Software').waitFor();
  assert.equal((await transaction('Furnizor Test SRL')).category_name, 'Software');

  // A receipt uploaded, opened inline, then taken off after a confirmation.
  await drawer.getByTestId('document-dropzone').locator('input[type=file]').setInputFiles({
    name: 'chitanta-noiembrie.pdf',
    mimeType: 'application/pdf',
    buffer: Buffer.from('%PDF-1.4\n1 0 obj<<>>endobj\n%%EOF\n'),
  });
  const doc = drawer.getByTestId('document-row').filter({ hasText: 'chitanta-noiembrie.pdf' });
  await doc.waitFor();
  const href = await doc.getByTestId('document-view').getAttribute('href');
  const opened = await page.request.get(app.program.url + href);
  assert.equal(opened.status(), 200);
  assert.match(opened.headers()['content-disposition'], /^inline/);
  assert.match(await opened.text(), /^%PDF/);
  await screenshot(page, 'transactions-detail');
  await doc.getByTestId('document-remove').click();
  await page.getByTestId('confirm-delete').click();
  await drawer.getByTestId('documents-empty').waitFor();
  assert.deepEqual((await transaction('Furnizor Test SRL')).document_ids, []);
  await page.keyboard.press('Escape');
  await drawer.waitFor({ state: 'hidden' });

  // The client's payment is linked to the invoice it settles, then unlinked.
  await row(page, 'Client Exemplu SRL').click();
  await drawer.getByTestId('links-empty').waitFor();
  await drawer.getByTestId('link-invoice').click();
  const picker = page.getByTestId('invoice-picker');
  await picker.getByTestId('picker-search').fill('exemplu');
  await picker.getByTestId('picker-row').filter({ hasText: 'QV/26 0001' }).waitFor();
  await screenshot(page, 'transactions-link-invoice');
  await picker.getByTestId('picker-row').filter({ hasText: 'QV/26 0001' }).getByTestId('picker-link').click();
  await picker.waitFor({ state: 'hidden' });
  await drawer.getByTestId('link-number').getByText('QV/26 0001').waitFor();
  await drawer.getByTestId('link-row').getByText('Client Exemplu SRL').waitFor();
  assert.equal((await transaction('Client Exemplu SRL')).linked_invoices.length, 1);
  await drawer.getByTestId('link-remove').click();
  await page.getByTestId('confirm-delete').click();
  await drawer.getByTestId('links-empty').waitFor();
  assert.deepEqual((await transaction('Client Exemplu SRL')).linked_invoices, []);
  await page.keyboard.press('Escape');

  // The report shows the categorised payment apart from the rest.
  await page.getByTestId('nav-reports').click();
  await page.waitForURL(/#\/reports\/expenses$/);
  const expenses = page.getByTestId('report-table-expenses');
  const software = expenses.getByTestId('report-row').filter({ hasText: 'Abonamente / Software' });
  await software.waitFor();
  assert.equal(await text(software.locator('[data-month="2026-11"]')), '320,45');
  assert.equal(await text(software.getByTestId('report-row-total')), '320,45 lei');
  assert.equal(await expenses.getByTestId('report-row').count(), 1);
  // A category's month counts net: the uncategorised fee and the client's payment meet in one figure.
  const income = page.getByTestId('report-table-income');
  assert.equal(await text(income.getByTestId('report-row').filter({ hasText: 'Necategorisite' }).getByTestId('report-row-total')), '2.441,10 lei');
  await page.getByTestId('report-expenses').locator('.recharts-rectangle').first().waitFor();
  await screenshot(page, 'transactions-report');
  app.assertClean();
});

// A busy month in the bank's own format: more rows than one page of the program's answer.
function bigStatement(iban, rows) {
  const lines = ['numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;detalii tranzactie;sold intermediar;CUI Contrapartida'];
  let balance = 50000;
  const money = (n) => n.toFixed(2).replace('.', ',');
  for (let i = 0; i < rows; i++) {
    const day = String(1 + Math.floor((i * 31) / rows)).padStart(2, '0');
    const amount = i % 5 === 0 ? 300 : -(10 + (i % 7));
    balance += amount;
    lines.push(`${iban};${day}.10.2026;${money(amount)};RON;Plata;Magazin ${i + 1} SRL;;;;Cumparare ${i + 1};${money(balance)};`);
  }
  return { content: Buffer.from(lines.join('\n') + '\n'), closing: balance };
}

test('a month of thousands of rows arrives page by page and only the rows in view are drawn', async () => {
  const iban = 'RO66INGB0000999909876543';
  await app.program.api('POST', '/api/bank-accounts', {
    account_name: 'Cont casa',
    bank_name: 'ING Bank',
    bank_type: 'ING Bank',
    iban,
    currency: 'RON',
    is_default: false,
    is_active: true,
  });
  const { content, closing } = bigStatement(iban, 1205);
  assert.equal((await importStatement(iban, content, 'ing-octombrie.csv')).new_imported, 1205);
  const page = await app.open();
  await page.goto(app.program.url + '/#/bank');
  await page.getByTestId('bank-account-select').click();
  await page.getByRole('option', { name: /Cont casa/ }).click();
  await page.getByTestId('open-month-2026-10').click();
  await page.waitForURL(/month=2026-10/);
  await page.getByTestId('summary-count').getByText('1.205 tranzacții').waitFor();
  assert.equal(await text(page.getByTestId('summary-opening')), '50.000,00 lei');
  assert.equal(await text(page.getByTestId('summary-closing')), `${closing.toFixed(2).replace('.', ',').replace(/\B(?=(\d{3})+(?!\d))/g, '.')} lei`);
  const drawn = await page.getByTestId('transaction-row').count();
  assert.ok(drawn > 5 && drawn < 80, `${drawn} rows drawn`);
  await row(page, 'Magazin 1205 SRL').waitFor();
  await page.getByTestId('transactions-list').evaluate((el) => el.scrollTo(0, el.scrollHeight));
  await row(page, 'Magazin 1 SRL').waitFor();
  await page.getByTestId('filter-text').fill('Magazin 1000 ');
  await rowCount(page, 1);
  await screenshot(page, 'transactions-big-month');
  await page.getByTestId('filters-clear').click();
  app.assertClean();
});

test('the same screens in English', async () => {
  const page = await app.open({ language: 'en' });
  await page.goto(app.program.url + '/#/bank/transactions');
  await rowCount(page, 3);
  await page.getByText('Opening balance').waitFor();
  assert.equal(await text(page.getByTestId('summary-closing')), '12.120,65 lei');
  await row(page, 'Furnizor Test SRL').getByTestId('row-category').getByText('Abonamente / Software').waitFor();
  await screenshot(page, 'transactions-month-en');
  await page.getByTestId('nav-reports').click();
  await page.getByTestId('report-table-income').getByText('Uncategorised').waitFor();
  await page.getByRole('heading', { name: 'Expenses and income' }).waitFor();
  await screenshot(page, 'transactions-report-en');
  app.assertClean();
});
