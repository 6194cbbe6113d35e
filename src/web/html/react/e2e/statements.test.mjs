import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();
const STATEMENT = {
  name: 'ing-extras-2026-11.csv',
  mimeType: 'text/csv',
  buffer: readFileSync(new URL('./fixtures/ing-extras-2026-11.csv', import.meta.url)),
};
const IBAN = 'RO49INGB0000999901234567';

const item = (page, name) => page.locator(`[data-testid="upload-item"][data-filename="${name}"]`);

async function finished(page, name) {
  const status = item(page, name).getByTestId('upload-status');
  await status.and(page.locator('[data-phase="done"], [data-phase="failed"]')).waitFor();
  return { phase: await status.getAttribute('data-phase'), text: (await status.textContent()).trim() };
}

async function accountImports() {
  const overview = await app.program.api('GET', '/api/statement-imports?months=60');
  return Object.entries(overview.imports_by_month)
    .map(([month, statuses]) => ({ month, status: statuses.find((s) => s.bank_account_iban === IBAN) }))
    .filter((m) => m.status && m.status.slots.some((s) => s.is_filled));
}

test('without a bank account the screen leads to adding one', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/bank');
  await page.getByTestId('go-bank-accounts').click();
  await page.waitForURL(/#\/settings\/bank-accounts$/);
  app.assertClean();
});

test('statements dropped together are each imported or refused, and the month is listed and removable', async () => {
  await app.program.api('POST', '/api/bank-accounts', {
    account_name: 'Cont ING',
    bank_name: 'ING Bank',
    bank_type: 'ING Bank',
    iban: IBAN,
    is_default: true,
  });
  const page = await app.open();
  await page.goto(app.program.url + '/#/bank');
  await page.getByTestId('empty-state').waitFor();
  await screenshot(page, 'statements-empty');

  // One real statement and one file that only looks like one by its name.
  await page.getByTestId('statement-dropzone').locator('input[type=file]').setInputFiles([
    STATEMENT,
    { name: 'notite.csv', mimeType: 'text/csv', buffer: Buffer.from('lista;de;cumparaturi\nlapte;paine;oua\n') },
  ]);
  const imported = await finished(page, 'ing-extras-2026-11.csv');
  assert.equal(imported.phase, 'done');
  assert.match(imported.text, /^3 tranzacții importate — noiembrie 2026/);
  const refused = await finished(page, 'notite.csv');
  assert.deepEqual(refused, {
    phase: 'failed',
    text: "No parser found for notite.csv. Allowed parsers for this bank: ['ing_csv', 'ing_mobile_csv'].",
  });

  const row = page.getByTestId('import-row-2026-11');
  await row.waitFor();
  assert.equal((await page.getByTestId('import-count-2026-11').textContent()).trim(), '3');
  assert.equal(await row.getByTestId('slot-csv').getAttribute('data-filled'), 'true');
  assert.equal(await row.getByTestId('slot-pdf').getAttribute('data-filled'), 'false');
  const stored = await accountImports();
  assert.deepEqual(
    stored.map((m) => [m.month, m.status.transaction_count, m.status.parser_used]),
    [['2026-11', 3, 'ing_csv']],
  );
  await screenshot(page, 'statements-imported');

  // The archive copy goes to the month just imported and completes it.
  await page.getByTestId('statement-dropzone').locator('input[type=file]').setInputFiles([
    { name: 'extras-noiembrie.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4\n%%EOF\n') },
  ]);
  const archived = await finished(page, 'extras-noiembrie.pdf');
  assert.deepEqual(archived, { phase: 'done', text: 'Păstrat ca arhivă — noiembrie 2026' });
  await row.getByText('Complet').waitFor();
  assert.equal(await row.getByTestId('slot-pdf').getAttribute('data-filled'), 'true');
  await screenshot(page, 'statements-archive-ready');

  // Removing the month asks first, then takes its transactions and documents away.
  await page.getByTestId('remove-import-2026-11').click();
  await page.getByText('3 tranzacții ale contului').waitFor();
  await page.waitForTimeout(400); // let the dialog finish fading in for the picture
  await screenshot(page, 'statements-confirm-remove');
  await page.getByTestId('confirm-delete').click();
  await page.getByTestId('empty-state').waitFor();
  assert.deepEqual(await accountImports(), []);
  const documents = await app.program.api('GET', '/api/documents?exclude=invoice');
  assert.deepEqual(documents.filter((d) => d.category === 'statement'), []);
  app.assertClean();
});
