import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, openApp, screenshot } from './support/browser.mjs';
import { startProgram } from './support/program.mjs';

let program;
let browser;
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('a business whose database no longer opens is named at start and can be deleted', async () => {
  const first = await startProgram();
  const second = await first.api('POST', '/api/businesses', { name: 'Beta Consult' });
  const baseDir = first.baseDir;
  await first.stop({ keep: true });

  // The active business's file is overwritten by something that is no database.
  const broken = join(baseDir, 'data', 'default', 'quorvel.db');
  for (const suffix of ['-wal', '-shm']) rmSync(broken + suffix, { force: true });
  writeFileSync(broken, 'x'.repeat(8192));

  program = await startProgram({ baseDir });
  browser = await launchBrowser();
  const { page, problems } = await openApp(browser, program.url);
  await page.goto(program.url + '/#/clients');
  const warning = page.getByTestId('startup-warning');
  await warning.waitFor();
  await warning.getByText("The database of business 'My Business' could not be opened").waitFor();
  await warning.getByText("Started with business 'Beta Consult' instead.").waitFor();
  await page.getByTestId('business-switcher').getByText('Beta Consult').waitFor();
  await screenshot(page, 'startup-broken-business');

  // The broken business is no longer the active one, so it can be deleted; the warning goes.
  await page.getByTestId('business-switcher').click();
  await page.getByTestId('manage-businesses').click();
  await page.getByTestId('delete-business-1').click();
  await page.getByTestId('confirm-delete').click();
  await warning.waitFor({ state: 'detached' });
  const left = await program.api('GET', '/api/businesses');
  assert.deepEqual(left.map((b) => b.id), [second.id]);
  assert.deepEqual(problems, []);
});
