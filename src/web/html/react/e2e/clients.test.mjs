import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

// A one-page PDF small enough to write inline.
const PDF = Buffer.from(
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
    '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n',
);

async function typeDate(page, testId, text) {
  const input = page.getByTestId(testId);
  await input.fill(text);
  await input.press('Tab');
}

test('a client is created with its CUI, then gets a contract, a project and a document', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/clients');
  await page.getByTestId('empty-state').getByText('Niciun client încă').waitFor();
  await screenshot(page, 'clients-empty');

  await page.getByTestId('add-client').first().click();
  await page.getByTestId('client-name').fill('Atelier Nord SRL');
  await page.getByTestId('client-cui').fill('RO12345678');
  await page.getByTestId('client-address').fill('Str. Memorandumului 28');
  await page.getByTestId('client-city').fill('Cluj-Napoca');
  await page.getByTestId('client-county').fill('Cluj');
  await page.getByRole('option', { name: 'Cluj', exact: true }).click();

  // A payment term the program cannot hold: its own message appears beside that field.
  const days = page.getByTestId('client-payment_due_days');
  await days.fill('3000000000');
  await page.getByTestId('client-create').click();
  await page.getByText('number of days out of range').waitFor();
  assert.equal(await days.getAttribute('aria-invalid'), 'true');
  await screenshot(page, 'clients-field-error');

  await days.fill('15');
  await days.press('Enter');
  await page.getByTestId('client-title').getByText('Atelier Nord SRL').waitFor();
  const id = Number(/#\/clients\/(\d+)/.exec(page.url())[1]);
  const created = await app.program.api('GET', `/api/clients/${id}`);
  assert.deepEqual(created.custom_fields, { CUI: 'RO12345678' });
  assert.equal(created.address, 'Str. Memorandumului 28');
  assert.equal(created.payment_due_days, 15);
  assert.equal(created.country, 'RO');
  assert.equal(created.county, 'Cluj', 'picked from the county list');

  // A second named field, moved above the CUI: the order is what gets saved.
  await page.getByTestId('custom-add').click();
  await page.getByTestId('custom-key-1').fill('Nr. Reg. Com.');
  await page.getByTestId('custom-value-1').fill('J12/345/2020');
  await page.getByTestId('custom-field-row').nth(1).getByRole('button', { name: 'Mută în sus' }).click();
  await page.getByTestId('client-email').fill('office@atelier-nord.ro');
  await page.getByTestId('client-save').click();
  await page.getByText('Clientul a fost salvat.').waitFor();
  const saved = await app.program.api('GET', `/api/clients/${id}`);
  assert.deepEqual(Object.entries(saved.custom_fields), [
    ['Nr. Reg. Com.', 'J12/345/2020'],
    ['CUI', 'RO12345678'],
  ]);
  assert.equal(saved.email, 'office@atelier-nord.ro');
  assert.equal(saved.payment_due_days, 15, 'the whole client is sent, untouched fields included');
  await screenshot(page, 'clients-details');

  await page.getByTestId('client-tab-contracts').click();
  await page.getByTestId('empty-state').waitFor();
  await page.getByTestId('add-contract').first().click();
  await page.getByTestId('contract-name').fill('Contract cadru');
  await typeDate(page, 'contract-start', '01.01.2024');
  await typeDate(page, 'contract-end', '31.12.2030');
  await page.getByTestId('contract-rate').fill('150,50');
  await page.getByTestId('contract-rate').press('Enter');
  const row = page.getByTestId('contract-row');
  await row.getByText('01.01.2024 – 31.12.2030').waitFor();
  await row.getByText('150,50 lei / oră').waitFor();
  await row.getByText('în curs').waitFor();
  // A running contract makes the client active.
  await page.getByRole('heading').getByText('activ', { exact: true }).waitFor();
  const { contracts } = await app.program.api('GET', `/api/clients/${id}/contracts`);
  assert.equal(contracts.length, 1);
  assert.equal(contracts[0].start_date, '2024-01-01T00:00:00');
  assert.equal(contracts[0].end_date, '2030-12-31T23:59:59.999999');
  assert.equal(contracts[0].payment_due_days, 15, "a new contract takes the client's payment term");

  // The contract's own files, beside it.
  await row.getByTestId('contract-documents').click();
  await page.getByTestId('document-dropzone').locator('input[type=file]').setInputFiles({
    name: 'anexa-1.pdf',
    mimeType: 'application/pdf',
    buffer: PDF,
  });
  await page.getByTestId('documents-table').getByText('anexa-1.pdf').waitFor();
  await screenshot(page, 'clients-contracts');
  const contractDocs = await app.program.api('GET', `/api/clients/${id}/contracts/${contracts[0].id}/documents`);
  assert.deepEqual(contractDocs.map((d) => d.filename), ['anexa-1.pdf']);

  await page.getByTestId('client-tab-projects').click();
  await page.getByTestId('add-project').click();
  await page.getByTestId('project-name').fill('Site nou');
  await page.getByTestId('project-rate').fill('200');
  await page.getByTestId('project-save').click();
  await page.getByTestId('project-row').getByText('Site nou').waitFor();
  await page.getByTestId('project-row').getByText('200,00 lei / oră').waitFor();
  const projects = await app.program.api('GET', `/api/clients/${id}/projects`);
  assert.deepEqual(projects.map((p) => [p.name, p.hourly_rate_override]), [['Site nou', 200]]);
  await screenshot(page, 'clients-projects');

  await page.getByTestId('client-tab-documents').click();
  await page.getByTestId('documents-empty').waitFor();
  await page.getByTestId('document-dropzone').locator('input[type=file]').setInputFiles({
    name: 'contract-semnat.pdf',
    mimeType: 'application/pdf',
    buffer: PDF,
  });
  const docRow = page.getByTestId('document-row').filter({ hasText: 'contract-semnat.pdf' });
  await docRow.waitFor();
  await docRow.getByTestId('document-view').click();
  await page.getByRole('dialog').locator('iframe').waitFor();
  await screenshot(page, 'clients-document-view');
  await page.getByRole('dialog').getByRole('button', { name: 'Închide' }).click();
  await screenshot(page, 'clients-documents');

  await docRow.getByTestId('document-delete').click();
  await page.getByTestId('confirm-delete').click();
  await page.getByTestId('documents-empty').waitFor();
  assert.deepEqual(await app.program.api('GET', `/api/clients/${id}/documents`), []);
  app.assertClean();
});

test('a thousand clients scroll as a window of rows and the search finds one', async () => {
  const names = Array.from({ length: 1000 }, (_, i) => `Client ${String(i + 1).padStart(4, '0')}`);
  // A few at a time: the program answers small batches fastest.
  for (let i = 0; i < names.length; i += 4) {
    await Promise.all(
      names.slice(i, i + 4).map((name, j) =>
        app.program.api('POST', '/api/clients', {
          name,
          address: `Str. Lungă ${i + j + 1}`,
          custom_fields: { CUI: `RO${100000 + i + j}` },
        }),
      ),
    );
  }
  const { clients } = await app.program.api('GET', '/api/clients');
  assert.ok(clients.length >= 1000);

  const page = await app.open();
  await page.goto(app.program.url + '/#/clients');
  await page.getByTestId('client-row').first().waitFor();
  const rendered = await page.getByTestId('client-row').count();
  assert.ok(rendered < 100, `only the visible rows are in the page, not ${rendered}`);
  await page.getByTestId('client-count').getByText(`${clients.length} din ${clients.length}`).waitFor();

  // The last client by name is reached by scrolling, and is then in the page.
  const last = clients[clients.length - 1].name;
  await page.getByTestId('clients-scroll').evaluate((el) => {
    el.scrollTop = el.scrollHeight;
  });
  await page.getByTestId('client-row').filter({ hasText: last }).waitFor();
  assert.ok((await page.getByTestId('client-row').count()) < 100);
  await screenshot(page, 'clients-list-scrolled');

  // Searching by the CUI narrows the list to one client, which opens on click.
  await page.getByTestId('client-search').fill('ro100776');
  await page.getByTestId('client-count').getByText(`1 din ${clients.length}`).waitFor();
  assert.equal(await page.getByTestId('client-row').count(), 1);
  await screenshot(page, 'clients-search');
  await page.getByTestId('client-row').click();
  await page.getByTestId('client-title').getByText('Client 0777').waitFor();

  // The filter is kept: inactive ones only, after a reload too.
  await page.goto(app.program.url + '/#/clients');
  await page.getByTestId('client-filter').getByText('Inactivi').click();
  await page.reload();
  await page.getByTestId('client-row').first().waitFor();
  assert.equal(await page.getByTestId('client-filter').locator('input:checked').inputValue(), 'inactive');
  app.assertClean();
});

test('deleting a client asks first and takes it off the list', async () => {
  const client = await app.program.api('POST', '/api/clients', { name: 'AAA De Șters SRL', address: 'Str. Scurtă 1' });
  const page = await app.open();
  await page.goto(`${app.program.url}/#/clients/${client.id}`);
  await page.getByTestId('client-title').getByText('AAA De Șters SRL').waitFor();
  await page.getByTestId('client-new-invoice').waitFor();
  assert.match(await page.getByTestId('client-new-invoice').getAttribute('href'), new RegExp(`/invoices/new\\?client=${client.id}$`));

  await page.getByTestId('client-delete').click();
  await screenshot(page, 'clients-delete-confirm');
  await page.getByTestId('confirm-delete').click();
  await page.waitForURL(/#\/clients$/);
  await page.getByText('Clientul „AAA De Șters SRL” a fost șters.').waitFor();
  const { clients } = await app.program.api('GET', '/api/clients');
  assert.equal(clients.some((c) => c.id === client.id), false);
  app.assertClean();
});
