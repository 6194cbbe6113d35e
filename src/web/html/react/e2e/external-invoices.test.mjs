import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

test('an invoice from a foreign supplier is typed in, found, corrected and deleted', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/external-invoices');
  await page.getByText('Nicio factură externă').waitFor();
  await screenshot(page, 'external-invoices-empty');

  await page.getByTestId('add-external').first().click();
  await page.getByTestId('external-counterpart').fill('Hetzner Online GmbH');
  await page.getByTestId('external-number').fill('R0012345678');
  await page.getByTestId('external-date').fill('15.11.2024');
  await page.getByTestId('external-amount').fill('0');
  await page.getByTestId('external-save').click();
  await page.getByText('Suma trebuie să fie mai mare decât 0').waitFor();
  await page.getByTestId('external-amount').fill('1.250,50');
  await page.getByTestId('external-save').click();
  await page.getByText('Factura externă a fost salvată').waitFor();

  const rows = page.getByTestId('external-row');
  await rows.first().waitFor();
  assert.match(await rows.first().textContent(), /15\.11\.2024.*R0012345678.*Hetzner Online GmbH.*1\.250,50/);

  // The same number again is refused with the program's own words.
  await page.getByTestId('add-external').first().click();
  await page.getByTestId('external-counterpart').fill('Alt furnizor');
  await page.getByTestId('external-number').fill(' R0012345678 ');
  await page.getByTestId('external-date').fill('16.11.2024');
  await page.getByTestId('external-amount').fill('10');
  await page.getByTestId('external-save').click();
  await page.getByText("External invoice with number 'R0012345678' already exists").waitFor();
  await screenshot(page, 'external-invoices-duplicate');
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'Editează' }).first().click();
  await page.getByTestId('external-amount').fill('1.300');
  await page.getByTestId('external-save').click();
  await page.getByText('Factura externă a fost salvată').first().waitFor();
  await page.waitForFunction(() => document.body.innerText.includes('1.300,00'));

  await page.getByTestId('external-search').fill('nimeni');
  await page.getByText('Niciun furnizor nu se potrivește căutării').waitFor();
  await page.getByTestId('external-search').fill('hetzner');
  await rows.first().waitFor();
  await screenshot(page, 'external-invoices-list');

  await page.getByRole('button', { name: 'Șterge' }).first().click();
  await page.getByTestId('confirm-delete').click();
  await page.getByText('Factura externă a fost ștearsă').waitFor();
  assert.equal((await app.program.api('GET', '/api/external-invoices')).length, 0);
  app.assertClean();
});
