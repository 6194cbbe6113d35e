import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';

const app = useApp();

test('hours typed day by day are kept, summed per project and drawn as the month timesheet PDF', async () => {
  const api = app.program.api;
  const client = await api('POST', '/api/clients', { name: 'Acme Corp SRL', address: 'Str. Lunga 1, Cluj' });
  const backend = await api('POST', `/api/clients/${client.id}/projects`, { name: 'Backend' });
  const mobile = await api('POST', `/api/clients/${client.id}/projects`, { name: 'Mobile' });

  const page = await app.open();
  await page.getByTestId('nav-timesheets').click();
  await page.getByTestId('timesheet-grid').waitFor();
  await screenshot(page, 'timesheets-empty');

  const cell = (day, column) => page.getByTestId(`hours-${day}-${column}`);
  const total = (column) => page.getByTestId(`total-${column}`);
  const type = async (day, column, text) => {
    await cell(day, column).fill(text);
    await cell(day, column).press('Tab');
  };

  await type(1, backend.id, '8');
  await type(2, mobile.id, '6');
  await type(3, 'none', '4');
  await type(4, backend.id, '3');
  await page.waitForFunction(() => document.querySelector('[data-testid="total-none"]')?.textContent === '4 h');
  assert.equal(await total(backend.id).textContent(), '11 h');
  assert.equal(await total(mobile.id).textContent(), '6 h');
  await page.getByText('Total Acme Corp SRL').filter({ hasText: '21 ore' }).waitFor();
  // A day holds one entry: the other projects' boxes of that day are shut.
  assert.equal(await cell(1, mobile.id).isDisabled(), true);

  // New hours replace the day's entry; clearing a box deletes it.
  await type(1, backend.id, '7');
  await page.waitForFunction((id) => document.querySelector(`[data-testid="total-${id}"]`)?.textContent === '10 h', backend.id);
  await type(2, mobile.id, '');
  await page.waitForFunction((id) => document.querySelector(`[data-testid="total-${id}"]`)?.textContent === '0 h', mobile.id);
  await page.getByText('Total Acme Corp SRL').filter({ hasText: '14 ore' }).waitFor();
  const now = new Date();
  const [year, month] = [now.getFullYear(), now.getMonth() + 1];
  const kept = await api('GET', `/api/timesheets/month/${year}/${month}`);
  assert.deepEqual(
    kept.entries.map((e) => [Number(e.work_date.slice(8)), e.project_name, e.hours]),
    [
      [1, 'Backend', 7],
      [3, null, 4],
      [4, 'Backend', 3],
    ],
  );
  await screenshot(page, 'timesheets-grid');

  await page.getByTestId('generate-pdf').click();
  await page.getByText('Pontajul PDF a fost generat').waitFor();
  const pdf = page.getByTestId('timesheet-pdf');
  await pdf.waitFor();
  assert.equal(await pdf.getAttribute('data'), `/api/timesheets/view/${client.id}/${year}/${month}`);
  const served = await page.evaluate(async (url) => {
    const r = await fetch(url);
    return { status: r.status, type: r.headers.get('content-type'), head: (await r.text()).slice(0, 5) };
  }, await pdf.getAttribute('data'));
  assert.deepEqual(served, { status: 200, type: 'application/pdf', head: '%PDF-' });
  await page.waitForTimeout(1500); // the browser's viewer draws the page
  await screenshot(page, 'timesheets-pdf');
  await page.keyboard.press('Escape');

  // The next month starts empty and has nothing to draw yet.
  await page.getByTestId('month-next').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="total-none"]')?.textContent === '0 h');
  assert.equal(await page.getByTestId('generate-pdf').isDisabled(), true);
  await page.getByTestId('month-prev').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="total-none"]')?.textContent === '4 h');
  app.assertClean();
});
