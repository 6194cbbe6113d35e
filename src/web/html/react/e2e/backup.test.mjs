import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

async function clientNames() {
  const { clients } = await app.program.api('GET', '/api/clients');
  return clients.map((c) => c.name).sort();
}

test('a backup is downloaded, and restoring it after a change takes the change away', async () => {
  await app.program.api('POST', '/api/clients', { name: 'Înainte de copie SRL', address: 'Str. Lungă 1' });
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/backup');
  await page.getByTestId('last-backup').getByText('Nu ai salvat încă nicio copie.').waitFor();
  await screenshot(page, 'backup-empty');

  const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('backup-download').click()]);
  assert.match(download.suggestedFilename(), /^Quorvel_backup_\d\d_\d\d_\d{4}_\d\d_\d\d\.zip$/);
  const archive = await download.path();
  assert.equal(readFileSync(archive).subarray(0, 2).toString(), 'PK');
  // The page looks for the time the program recorded.
  await page.getByTestId('last-backup').getByText(/^Ultima copie: \d\d\.\d\d\.\d{4} \d\d:\d\d$/).waitFor();
  await screenshot(page, 'backup-downloaded');

  // A change after the backup...
  await app.program.api('POST', '/api/clients', { name: 'După copie SRL', address: 'Str. Lungă 2' });
  assert.deepEqual(await clientNames(), ['După copie SRL', 'Înainte de copie SRL']);

  // ...is gone once the backup is restored on screen.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByTestId('backup-restore').click()]);
  await chooser.setFiles(archive);
  const dialog = page.getByRole('dialog');
  await dialog.getByText('toate firmele').waitFor();
  await dialog.getByText('documentele lor').waitFor();
  await screenshot(page, 'backup-confirm');
  await page.getByTestId('confirm-restore').click();
  const result = page.getByTestId('restore-result');
  await result.getByText('Copia a fost restaurată').waitFor();
  await result.getByText('My Business').waitFor();
  await screenshot(page, 'backup-restored');
  assert.deepEqual(await clientNames(), ['Înainte de copie SRL']);

  // The screens read the restored data.
  await page.getByTestId('nav-clients').click();
  await page.getByText('Înainte de copie SRL').waitFor();
  assert.equal(await page.getByText('După copie SRL').count(), 0);
  app.assertClean();
});
