import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();
const STATEMENT = fileURLToPath(new URL('./fixtures/ing-extras-2026-11.csv', import.meta.url));
const IBAN = 'RO49INGB0000999901234567';

async function upload(path, name, content) {
  const form = new FormData();
  form.append('file', new Blob([content]), name);
  const response = await fetch(app.program.url + path, { method: 'POST', body: form });
  const text = await response.text();
  assert.equal(response.status, 200, text);
  return JSON.parse(text);
}

const rows = (page) => page.getByTestId('document-row');
const row = (page, id) => page.locator(`[data-testid="document-row"][data-document-id="${id}"]`);

test('an empty store says where documents come from', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/documents');
  await page.getByTestId('empty-state').waitFor();
  await screenshot(page, 'documents-empty');
  app.assertClean();
});

test('stored statements and client documents are listed, filtered and downloaded', async () => {
  await app.program.api('POST', '/api/bank-accounts', {
    account_name: 'Cont ING',
    bank_name: 'ING Bank',
    bank_type: 'ING Bank',
    iban: IBAN,
  });
  const imported = await upload(
    `/api/statement-imports/upload?bank_account_iban=${IBAN}&document_format=csv`,
    'ing-extras-2026-11.csv',
    readFileSync(STATEMENT),
  );
  const client = await app.program.api('POST', '/api/clients', { name: 'Client Documente', address: 'Str. C 3' });
  const contractText = 'Contract de prestari servicii nr. 7\n';
  const clientDoc = await upload(`/api/clients/${client.id}/documents`, 'contract-semnat.txt', contractText);

  const page = await app.open();
  await page.goto(app.program.url + '/#/documents');
  await row(page, clientDoc.id).waitFor();
  await row(page, imported.statement_id).waitFor();
  assert.equal(await rows(page).count(), 2);
  const statementRow = row(page, imported.statement_id);
  await statementRow.getByText('ing-extras-2026-11.csv').waitFor();
  await statementRow.getByText('Extras de cont').waitFor();
  await statementRow.getByText('noiembrie 2026').waitFor();
  await statementRow.getByText('692 B').waitFor();
  await screenshot(page, 'documents-list');

  // Every kind of document downloads, the statement file included.
  const [statementFile] = await Promise.all([
    page.waitForEvent('download'),
    statementRow.getByTestId('document-download').click(),
  ]);
  assert.equal(statementFile.suggestedFilename(), 'ing-extras-2026-11.csv');
  assert.deepEqual(readFileSync(await statementFile.path()), readFileSync(STATEMENT));

  // A client document downloads with its own name and content.
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    row(page, clientDoc.id).getByTestId('document-download').click(),
  ]);
  assert.equal(download.suggestedFilename(), 'contract-semnat.txt');
  assert.equal(readFileSync(await download.path(), 'utf8'), contractText);

  // The category filter asks the program; the text filter narrows what it answered.
  await page.getByTestId('documents-category').click();
  await page.getByRole('option', { name: 'Extras de cont' }).click();
  await row(page, clientDoc.id).waitFor({ state: 'detached' });
  assert.equal(await rows(page).count(), 1);
  await page.getByTestId('documents-text').fill('nimic-de-gasit');
  await page.getByTestId('reset-filters').waitFor();
  await screenshot(page, 'documents-no-match');
  await page.getByTestId('reset-filters').click();
  await page.getByTestId('documents-text').fill('contract-semnat');
  await row(page, clientDoc.id).waitFor();
  assert.equal(await rows(page).count(), 1);
  await screenshot(page, 'documents-filtered');
  app.assertClean();
});
