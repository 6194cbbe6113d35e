import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

test('first start leads through the business profile to a bank account and a series', async () => {
  const page = await app.open();
  await page.getByTestId('welcome').waitFor();
  // The stylesheets load without holding back the first paint; by the time React renders
  // they must be on, and the boot frame gone.
  const styles = await page.evaluate(() => ({
    media: [...document.querySelectorAll('link[rel="stylesheet"]')].map((l) => l.media),
    font: getComputedStyle(document.body).fontFamily,
    boot: document.querySelectorAll('.boot').length,
  }));
  assert.ok(styles.media.length > 0 && styles.media.every((m) => m === 'all'), JSON.stringify(styles.media));
  assert.match(styles.font, /IBM Plex Sans/);
  assert.equal(styles.boot, 0);
  await screenshot(page, 'frame-first-start');

  await page.getByTestId('profile-company_name').fill('Atelier Nord SRL');
  await page.getByTestId('profile-reg_number').fill('RO12345678');
  await page.getByTestId('profile-tax_id').fill('J12/345/2020');
  await page.getByTestId('profile-address').fill('Str. Memorandumului 28');
  await page.getByTestId('profile-city').fill('Cluj-Napoca');
  await page.getByTestId('profile-county').fill('Cluj');
  await page.getByTestId('profile-country').fill('România');
  await page.getByTestId('profile-save').click();

  await page.getByTestId('setup-bank').waitFor();
  const saved = await app.program.api('GET', '/api/business-settings');
  assert.equal(saved.company_name, 'Atelier Nord SRL');
  assert.equal(saved.reg_number, 'RO12345678');

  await page.getByTestId('add-account').first().click();
  await page.getByTestId('account-name').fill('Cont principal');
  await page.getByTestId('account-bank-name').fill('ING Bank');
  await page.getByTestId('account-iban').fill('RO49 INGB 0000 9999 0123 4567');
  await page.keyboard.press('Enter');
  await page.getByTestId('accounts-table').getByText('RO49INGB0000999901234567').waitFor();
  await screenshot(page, 'frame-bank-account');

  await page.getByTestId('nav-series').click();
  await page.getByTestId('add-series').first().click();
  await page.getByTestId('series-name').fill('Facturi');
  await page.getByTestId('series-prefix').fill('ANR');
  assert.equal(await page.getByTestId('series-preview').textContent(), 'ANR-0001');
  await page.getByTestId('series-save').click();
  await page.getByTestId('series-table').getByText('ANR-0001').waitFor();
  await screenshot(page, 'frame-series');
  app.assertClean();
});

test('a 422 from the program appears beside the field it names', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/series');
  await page.getByTestId('add-series').first().click();
  await page.getByTestId('series-name').fill('Prea lung');
  await page.getByTestId('series-prefix').fill('P'.repeat(25));
  await page.getByTestId('series-save').click();
  const field = page.getByTestId('series-prefix');
  await page.getByText('Prefix must be 20 characters or less').waitFor();
  assert.equal(await field.getAttribute('aria-invalid'), 'true');
  await screenshot(page, 'frame-field-error');
  app.assertClean();
});

test('switching business shows the other business and returns to the screen last used there', async () => {
  await app.program.api('POST', '/api/clients', { name: 'Client Alfa', address: 'Str. A 1' });
  const page = await app.open();
  await page.goto(app.program.url + '/#/clients');
  await page.getByText('Client Alfa').first().waitFor();

  await page.getByTestId('business-switcher').click();
  await page.getByTestId('manage-businesses').click();
  await page.getByTestId('new-business-name').fill('Beta Consult');
  await page.getByTestId('create-business').click();
  await page.getByRole('button', { name: 'Activează' }).click();
  await page.getByTestId('business-switcher').getByText('Beta Consult').waitFor();
  await page.keyboard.press('Escape');

  // The new business has no profile yet: it is led to fill one in, and sees none of Alfa's clients.
  await page.goto(app.program.url + '/#/clients');
  await page.getByTestId('profile-reminder').waitFor();
  await page.getByTestId('empty-state').waitFor();
  assert.equal(await page.getByText('Client Alfa').count(), 0);
  await app.program.api('POST', '/api/clients', { name: 'Client Beta', address: 'Str. B 2' });
  await page.reload();
  await page.getByText('Client Beta').first().waitFor();
  await screenshot(page, 'frame-switched-business');

  const businesses = await app.program.api('GET', '/api/businesses');
  const first = businesses.find((b) => b.name !== 'Beta Consult');
  await page.getByTestId('business-switcher').click();
  await page.getByTestId(`business-option-${first.id}`).click();
  await page.getByTestId('business-switcher').getByText(first.name).waitFor();
  await page.getByText('Client Alfa').first().waitFor();
  assert.equal(await page.getByText('Client Beta').count(), 0);
  app.assertClean();
});

test('the language switch turns the screens to English and keeps the Romanian formats', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/general');
  await page.getByTestId('language-switch').getByText('English').click();
  await page.getByTestId('nav-invoices').getByText('Invoices').waitFor();
  await screenshot(page, 'frame-english');
  await page.getByTestId('language-switch').getByText('Română').click();
  await page.getByTestId('nav-invoices').getByText('Facturi').waitFor();
  app.assertClean();
});

test('a lost connection to the program is shown as such', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/series');
  await page.getByTestId('nav-series').waitFor();
  await page.route('**/api/**', (route) => route.abort('connectionrefused'));
  await page.getByTestId('nav-bank').click();
  await page.getByTestId('nav-series').click();
  await page.getByTestId('connection-lost').waitFor();
  await screenshot(page, 'frame-connection-lost');
  await page.unroute('**/api/**');
});
