// Debian's chromium, headless, driven by playwright-core; screenshots go to build/e2e/.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { repoRoot } from './program.mjs';

export const screenshotDir = process.env.QUORVEL_E2E_SCREENSHOTS ?? join(repoRoot, 'build/e2e');

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-dev-shm-usage',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// A page on the program, in Romanian unless asked otherwise, that fails the test on any
// request leaving the machine and collects script errors.
export async function openApp(browser, url, { language = 'ro', downloads = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 1360, height: 860 }, acceptDownloads: downloads, locale: 'ro-RO' });
  await context.addInitScript((lang) => {
    // Runs in every frame, the PDF viewer's too, where storage is not available.
    try {
      if (!localStorage.getItem('quorvel.language')) localStorage.setItem('quorvel.language', lang);
    } catch {
      // Not our page.
    }
  }, language);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    const u = new URL(r.url());
    // chrome:// and chrome-extension:// are the browser's own PDF viewer, not the network.
    const local = ['data:', 'blob:', 'chrome:', 'chrome-extension:'].includes(u.protocol);
    if (!local && !['127.0.0.1', 'localhost'].includes(u.hostname))
      problems.push(`request left the machine: ${r.url()}`);
  });
  page.setDefaultTimeout(15_000);
  await page.goto(url + '/');
  return { context, page, problems };
}

export async function screenshot(page, name) {
  mkdirSync(screenshotDir, { recursive: true });
  await page.screenshot({ path: join(screenshotDir, `${name}.png`), fullPage: true });
}
