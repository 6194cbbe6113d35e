// First screen of the web front end, loaded cold in Debian's chromium: first contentful paint
// of the invoices screen and the JavaScript it needs, against their budgets.
//   node bench/web/first_screen.mjs        (make bench-web)
// QUORVEL_BINARY and QUORVEL_WEB_DIR choose the program and the front-end build;
// BENCH_RUNS the number of timed loads (7).
import { availableParallelism, loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../src/web/html/react/e2e/support/browser.mjs';
import { startProgram } from '../../src/web/html/react/e2e/support/program.mjs';

const SCREEN = '/#/invoices';
const FCP_BUDGET_MS = 300;
const JS_BUDGET_BYTES = 350 * 1000;
const RUNS = Number(process.env.BENCH_RUNS ?? 7);

// One load in a fresh browser context (empty cache, no stored state), recording every script
// the page asked for through the DevTools protocol.
async function coldLoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1360, height: 860 }, locale: 'ro-RO' });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const scripts = new Map();
    const finished = [];
    cdp.on('Network.responseReceived', (e) => {
      if (new URL(e.response.url).pathname.endsWith('.js')) scripts.set(e.requestId, { url: e.response.url });
    });
    cdp.on('Network.loadingFinished', (e) => {
      const script = scripts.get(e.requestId);
      if (!script) return;
      finished.push(
        cdp.send('Network.getResponseBody', { requestId: e.requestId }).then((r) => {
          script.body = Buffer.from(r.body, r.base64Encoded ? 'base64' : 'utf8');
        }),
      );
    });

    await page.goto(url + SCREEN, { waitUntil: 'networkidle' });
    const fcp = await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          setTimeout(() => reject(new Error('the page painted no content')), 30_000);
          new PerformanceObserver((list) => {
            const entry = list.getEntriesByName('first-contentful-paint')[0];
            if (entry) resolve(entry.startTime);
          }).observe({ type: 'paint', buffered: true });
        }),
    );
    await Promise.all(finished);
    const screen = new URL(page.url()).hash;
    return { fcp, screen, scripts: [...scripts.values()].filter((s) => s.body) };
  } finally {
    await context.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const verdict = (ok) => (ok ? 'within budget' : 'OVER BUDGET');

const program = await startProgram();
const browser = await launchBrowser();
let failed = false;
try {
  // A business with a profile, so the screen itself opens rather than the first-start form.
  const settings = await program.api('GET', '/api/business-settings');
  await program
    .api('PUT', '/api/business-settings', { ...settings, company_name: 'Atelier Nord SRL', reg_number: 'RO12345678',
      tax_id: 'J12/345/2020', address: 'Str. Memorandumului 28', city: 'Cluj-Napoca', county: 'Cluj', country: 'România' })
    .catch((e) => console.log(`note: business profile not saved (${e.message.split('\n')[0]})`));

  await coldLoad(browser, program.url); // untimed: fills the system's file cache
  const loads = [];
  for (let i = 0; i < RUNS; i++) loads.push(await coldLoad(browser, program.url));

  const fcps = loads.map((l) => l.fcp);
  const fcpMedian = median(fcps);
  // Every script any of the loads asked for (a late chunk may miss the quiet period once).
  const byUrl = new Map(loads.flatMap((l) => l.scripts).map((s) => [new URL(s.url).pathname, s]));
  const scripts = [...byUrl.values()].map((s) => ({
    name: new URL(s.url).pathname.split('/').pop(),
    raw: s.body.length,
    gzip: gzipSync(s.body).length,
  }));
  const gzipTotal = scripts.reduce((n, s) => n + s.gzip, 0);
  const rawTotal = scripts.reduce((n, s) => n + s.raw, 0);
  failed = fcpMedian > FCP_BUDGET_MS || gzipTotal > JS_BUDGET_BYTES;

  console.log(`first screen ${SCREEN} (shown: ${loads[0].screen}), ${RUNS} cold loads in chromium ${browser.version()}`);
  // Paint times mean little on a machine busy with other work; say how busy it was.
  const load = loadavg()[0];
  const cores = availableParallelism();
  console.log(`load average ${load.toFixed(1)} on ${cores} cores${load > cores ? ' (busy machine: paint times are inflated)' : ''}`);
  console.log(
    `first contentful paint: median ${fcpMedian.toFixed(0)} ms (min ${Math.min(...fcps).toFixed(0)}, ` +
      `max ${Math.max(...fcps).toFixed(0)}); budget <= ${FCP_BUDGET_MS} ms: ${verdict(fcpMedian <= FCP_BUDGET_MS)}`,
  );
  console.log(
    `JavaScript for the first screen: ${scripts.length} files, ${kB(gzipTotal)} gzipped (${kB(rawTotal)} raw); ` +
      `budget <= ${kB(JS_BUDGET_BYTES)}: ${verdict(gzipTotal <= JS_BUDGET_BYTES)}`,
  );
  for (const s of scripts.sort((a, b) => b.gzip - a.gzip)) {
    console.log(`  ${s.name.padEnd(40)} ${kB(s.gzip).padStart(10)} gzipped ${kB(s.raw).padStart(10)} raw`);
  }
} finally {
  await browser.close();
  await program.stop();
}
process.exit(failed ? 1 : 0);
