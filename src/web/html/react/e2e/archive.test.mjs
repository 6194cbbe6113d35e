import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';
import { romanianClient, sellingBusiness, uploadFile } from './support/business.mjs';

const app = useApp();
const STATEMENT = fileURLToPath(new URL('./fixtures/ing-extras-2026-11.csv', import.meta.url));
const ING = 'RO49INGB0000999901234567';

// Entry names of a ZIP file, in archive order.
function zipEntries(path) {
  const script = 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))';
  return execFileSync('python3', ['-c', script, path]).toString().split('\n').filter(Boolean);
}

// November 2026: an imported ING statement, a receipt on one of its transactions and an
// invoice with an attached contract.
async function setUp() {
  const { program } = app;
  const business = await sellingBusiness(program);
  await program.api('POST', '/api/bank-accounts', { account_name: 'Cont ING', bank_name: 'ING Bank', bank_type: 'ING Bank', iban: ING });
  await uploadFile(program, `/api/statement-imports/upload?bank_account_iban=${ING}&document_format=csv`, 'ing-extras-2026-11.csv', readFileSync(STATEMENT));
  const [payment] = (await program.api('GET', '/api/transactions?date_from=2026-11-14&date_to=2026-11-14')).filter((t) => t.amount < 0);
  await uploadFile(program, `/api/transactions/${payment.id}/documents`, 'bon-abonament.pdf', '%PDF bon');
  const client = await romanianClient(program);
  await business.issue(client, 'QV/26 0001', '2026-11-10', 1000);
  await uploadFile(program, `/api/invoices/${encodeURIComponent('QV/26 0001')}/documents`, 'contract.pdf', '%PDF contract');
}

// From this month, as many steps back (or on) as it takes to reach November 2026.
async function showNovember2026(page) {
  await page.getByTestId('month-label').click();
  const now = new Date();
  const steps = now.getFullYear() * 12 + now.getMonth() - (2026 * 12 + 10);
  for (let i = 0; i < Math.abs(steps); i += 1) await page.getByTestId(steps > 0 ? 'month-prev' : 'month-next').click();
  await page.getByTestId('month-label').getByText('noiembrie 2026').waitFor();
}

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByTestId('archive-download').click()]);
  assert.equal(file.suggestedFilename(), '2026.Nov.zip');
  return zipEntries(await file.path());
}

test('the month archive holds the statements, the chosen invoices in folders and the chosen transactions’ files', async () => {
  await setUp();
  const page = await app.open();
  await page.getByTestId('nav-archive').click();
  await showNovember2026(page);
  await page.getByTestId('archive-statements').getByText('ing-extras-2026-11.csv').waitFor();
  await page.getByTestId('archive-invoices').getByText('QV/26 0001').waitFor();
  await page.getByTestId('archive-transactions').getByText('1 document').waitFor();
  await screenshot(page, 'archive-month');

  assert.deepEqual(await download(page), ['ing-extras-2026-11.csv', 'QV_26 0001/contract.pdf', 'bon-abonament.pdf']);

  // What is left out stays out; the statements always go in.
  await page.getByTestId('choice-QV/26 0001').click();
  assert.deepEqual(await download(page), ['ing-extras-2026-11.csv', 'bon-abonament.pdf']);
  await screenshot(page, 'archive-invoice-left-out');

  // A month with nothing in it still gives an archive, empty.
  await page.getByTestId('month-next').click();
  await page.getByTestId('archive-invoices').getByText('Nicio factură în această lună.').waitFor();
  app.assertClean();
});

test('the archive screen in English', async () => {
  const page = await app.open({ language: 'en' });
  await page.getByTestId('nav-archive').click();
  await page.getByText('One ZIP with the month').waitFor();
  await page.getByTestId('archive-download').getByText('Download the archive').waitFor();
  await screenshot(page, 'archive-english');
  app.assertClean();
});
