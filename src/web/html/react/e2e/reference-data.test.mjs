import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { startStandIn } from './support/stand-in.mjs';
import { screenshot } from './support/browser.mjs';

// The company register and the BNR rates page, standing in on loopback for the outside services.
const COMPANIES = {
  12345678: { cui: 12345678, denumire: 'ATELIER NORD SRL', nr_reg_com: 'J12/345/2020', adresa: 'Cluj-Napoca' },
  23456789: { cui: 23456789, denumire: 'SIGMA SOFT SRL', nr_reg_com: 'J40/1234/2010' },
};
const RATES_PAGE = `<html><body><div class="panel panel-info">
  <div class="panel-heading">Curs Bnr Azi</div>
  <div class="panel-body">1 EUR = 4.9735 Lei<br>1 USD = 4.5512 Lei<br>1 GBP = 5.8123 Lei</div>
</div></body></html>`;

const asked = [];
const standInUrl = await startStandIn((req, res, url) => {
  asked.push(url.pathname);
  const single = /^\/business\/(\d+)$/.exec(url.pathname);
  if (single) {
    const company = COMPANIES[single[1]];
    res.writeHead(company ? 200 : 404, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(company ?? { detail: 'Not found' }));
  } else if (url.pathname === '/curs') {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(RATES_PAGE);
  } else {
    res.writeHead(404);
    res.end();
  }
});

const app = useApp({
  env: { QUORVEL_CLOUD_API_URL: standInUrl, QUORVEL_EXCHANGE_RATES_URL: `${standInUrl}/curs` },
});

test('the business profile is filled from the register and its county picked from the list', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/profile');
  const cui = page.getByTestId('profile-reg_number');
  await cui.waitFor();
  assert.equal(await page.getByTestId('profile-lookup').count(), 0, 'offered only once a code is typed');
  await cui.fill('RO 12345678');
  await page.getByTestId('profile-lookup').click();
  await page.getByText('Date preluate din registru: ATELIER NORD SRL').waitFor();
  assert.equal(await page.getByTestId('profile-company_name').inputValue(), 'ATELIER NORD SRL');
  assert.equal(await page.getByTestId('profile-tax_id').inputValue(), 'J12/345/2020');
  assert.ok(asked.includes('/business/12345678'), 'the register is asked for the code without RO');

  await page.getByTestId('profile-county').click();
  await page.getByTestId('profile-county').fill('bistr');
  await page.getByRole('option', { name: 'Bistrita Nasaud' }).click();
  await screenshot(page, 'reference-data-profile');
  await page.getByTestId('profile-save').click();
  await page.getByText('Profilul firmei a fost salvat.').waitFor();
  const saved = await app.program.api('GET', '/api/business-settings');
  assert.equal(saved.company_name, 'ATELIER NORD SRL');
  assert.equal(saved.tax_id, 'J12/345/2020');
  assert.equal(saved.reg_number, 'RO 12345678', 'the code stays as typed');
  assert.equal(saved.county, 'Bistrita Nasaud');
  app.assertClean();
});

test('a new client takes its name and trade register number from the register', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/clients');
  await page.getByTestId('add-client').first().click();
  await page.getByTestId('client-cui').fill('99999999');
  await page.getByTestId('client-lookup').click();
  await page.getByText('Firma cu CUI 99999999 nu a fost găsită în registru').waitFor();
  assert.equal(await page.getByTestId('client-name').inputValue(), '', 'nothing filled for an unknown code');

  await page.getByTestId('client-cui').fill('RO23456789');
  await page.getByTestId('client-lookup').click();
  await page.getByText('Date preluate din registru: SIGMA SOFT SRL').waitFor();
  assert.equal(await page.getByTestId('client-name').inputValue(), 'SIGMA SOFT SRL');
  await page.getByTestId('client-address').fill('Str. Lungă 5');
  await screenshot(page, 'reference-data-new-client');
  await page.getByTestId('client-create').click();
  await page.getByTestId('client-title').getByText('SIGMA SOFT SRL').waitFor();
  const id = Number(/#\/clients\/(\d+)/.exec(page.url())[1]);
  const client = await app.program.api('GET', `/api/clients/${id}`);
  assert.deepEqual(client.custom_fields, { CUI: 'RO23456789', 'Nr. Reg. Com.': 'J40/1234/2010' });
  app.assertClean();
});

test('the bank drop-down lists the banks the program reads', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/bank-accounts');
  await page.getByTestId('add-account').first().click();
  await page.getByTestId('account-bank-type').click();
  const options = await page.getByRole('option').allInnerTexts();
  assert.deepEqual(options, ['ING Bank', 'Revolut', 'Banca Transilvania', 'Libra Bank']);
  app.assertClean();
});

test("an invoice in another currency is offered the day's BNR rate, which the user may change", async () => {
  const api = app.program.api;
  await api('POST', '/api/bank-accounts', {
    account_name: 'Cont EUR', bank_name: 'ING', bank_type: 'ING Bank', iban: 'RO49AAAA1B31007593840000',
    currency: 'RON', is_default: true,
  });
  await api('POST', '/api/invoice-series', { name: 'Facturi', prefix: 'QV', separator: '-', is_default: true });
  const client = await api('POST', '/api/clients', {
    name: 'Euro Client GmbH', address: 'Hauptstr. 1', country: 'DE', currency: 'EUR', custom_fields: {},
  });

  const page = await app.open();
  await page.goto(`${app.program.url}/#/invoices/new?client=${client.id}`);
  const rate = page.getByTestId('invoice-exchange-rate');
  await rate.waitFor();
  await page.getByTestId('bnr-rate').getByText('Cursul BNR de azi: 4,9735').waitFor();
  assert.equal(await rate.inputValue(), '4,9735', 'filled in while the rate was empty');
  assert.equal(await page.getByTestId('use-bnr-rate').count(), 0);

  await rate.fill('5,01');
  await page.getByTestId('use-bnr-rate').waitFor();
  assert.equal(await rate.inputValue(), '5,01', 'the typed rate is kept');
  await screenshot(page, 'reference-data-invoice-rate');
  await page.getByTestId('use-bnr-rate').click();
  assert.equal(await rate.inputValue(), '4,9735');
  app.assertClean();
});
