import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';
import { isoDay, romanianClient, sellingBusiness } from './support/business.mjs';

const app = useApp();

function workingDays(year, month) {
  let count = 0;
  for (let d = new Date(year, month - 1, 1); d.getMonth() === month - 1; d.setDate(d.getDate() + 1))
    if (d.getDay() !== 0 && d.getDay() !== 6) count += 1;
  return count;
}

const euros = (n) => n.toFixed(2).replace('.', ',').replace(/\B(?=(\d{3})+(?!\d))/g, '.') + ' EUR';

// This month: a running contract, a paid invoice, a received e-Factura invoice; last month: an
// invoice never sent to e-Factura.
async function setUp() {
  const api = app.program.api;
  const business = await sellingBusiness(app.program);
  const sigma = await romanianClient(app.program);
  await api('POST', `/api/clients/${sigma.id}/contracts`, {
    name: 'Mentenanță',
    start_date: '2024-01-01T00:00:00',
    hourly_rate: 50,
    currency: 'EUR',
    payment_due_days: 30,
  });
  const now = new Date();
  const paid = await business.issue(sigma, 'QV/26 0100', isoDay(now), 1000);
  await api('POST', `/api/invoices/${paid.invoice.id}/tags/paid`);
  const lastMonth = new Date(now.getFullYear(), now.getMonth() - 1, 3);
  await business.issue(sigma, 'QV/26 0099', isoDay(lastMonth), 400);
  business.sql(`INSERT INTO known_businesses (cui, name, reg_com, created_at, updated_at)
    VALUES ('11223344', 'FURNIZOR DE HARTIE SRL', 'J12/7/2019', 'x', 'x')`);
  business.message({ id: '3001234567', created: `${isoDay(now)} 08:00:00.000000`, type: 'FACTURA PRIMITA',
    seller: '11223344', buyer: '12345678', number: 'FH-778', total: 595 });
  return { days: workingDays(now.getFullYear(), now.getMonth() + 1) };
}

test('the start screen shows the month: potential, best clients and suppliers, late invoices, the sync reminder', async () => {
  const { days } = await setUp();
  const page = await app.open();
  await page.waitForURL(/#\/dashboard$/);
  const warning = page.getByTestId('sync-warning');
  await warning.getByText('e-Factura nu a fost sincronizată niciodată.').waitFor();

  await page.getByTestId('figure-workingDays').getByText(String(days), { exact: true }).waitFor();
  await page.getByTestId('figure-dailyRate').getByText('400,00 EUR').waitFor();
  await page.getByTestId('figure-potential').getByText(euros(400 * days)).waitFor();

  const clients = page.getByTestId('top-clients');
  await clients.getByRole('cell', { name: 'Sigma Soft SRL' }).waitFor();
  await clients.getByRole('cell', { name: '1.190,00 lei' }).waitFor();
  await page.getByTestId('top-suppliers').getByRole('cell', { name: 'FURNIZOR DE HARTIE SRL' }).waitFor();
  await page.getByTestId('top-suppliers').getByRole('cell', { name: '595,00 lei' }).waitFor();
  const late = page.getByTestId('overdue-invoices');
  await late.getByText('QV/26 0099').waitFor();
  assert.equal(await late.getByText('QV/26 0100').count(), 0, 'issued today: not late yet');
  await screenshot(page, 'dashboard-month');

  // Last month: nothing paid then, and the late invoice is still listed.
  await page.getByTestId('month-prev').click();
  await clients.getByText('Nicio factură încasată în această lună.', { exact: false }).waitFor();
  await late.getByText('QV/26 0099').waitFor();
  await screenshot(page, 'dashboard-previous-month');

  // The month is kept when the screen is opened again; the nav leads back to it.
  await page.getByTestId('nav-invoices').click();
  await page.getByTestId('nav-dashboard').click();
  await clients.getByText('Nicio factură încasată în această lună.', { exact: false }).waitFor();
  await page.getByTestId('month-label').click();
  await clients.getByRole('cell', { name: 'Sigma Soft SRL' }).waitFor();
  app.assertClean();
});

test('in English the same figures keep the Romanian number formats', async () => {
  const page = await app.open({ language: 'en' });
  await page.getByTestId('nav-dashboard').click();
  await page.getByTestId('sync-warning').getByText('e-Factura has never been synchronised.').waitFor();
  await page.getByText('Top clients (paid invoices)').waitFor();
  await page.getByTestId('top-clients').getByRole('cell', { name: '1.190,00 lei' }).waitFor();
  await screenshot(page, 'dashboard-english');
  app.assertClean();
});
