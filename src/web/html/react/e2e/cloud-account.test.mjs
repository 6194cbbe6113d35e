import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useApp } from './support/harness.mjs';
import { startStandIn } from './support/stand-in.mjs';
import { repoRoot } from './support/program.mjs';
import { screenshot } from './support/browser.mjs';

// One loopback server stands in for the cloud API, its Google login page, the token service
// and ANAF's authorisation page. The program's browser is a script that follows the login page
// to the program's callback, as a user's browser would.
const USER = { id_token: 'e2e-id-token', refresh_token: 'e2e-refresh', email: 'maria@example.ro', name: 'Maria Ionescu' };
let anafConnected = false;
const asked = [];

const standInUrl = await startStandIn((req, res, url) => {
  asked.push(`${req.method} ${url.pathname}${url.search}`);
  const json = (status, body) => {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(body));
  };
  const bearer = req.headers.authorization ?? '';
  const signedIn = bearer === `Bearer ${USER.id_token}`;
  if (url.pathname === '/login') {
    const back = new URL(url.searchParams.get('callback'));
    for (const key of ['id_token', 'refresh_token', 'email', 'name']) back.searchParams.set(key, USER[key]);
    res.writeHead(302, { Location: back.toString() });
    res.end();
  } else if (url.pathname === '/firebase-login') {
    json(signedIn ? 200 : 401, signedIn ? { ok: true } : { detail: 'Invalid token' });
  } else if (url.pathname === '/anaf/oauth/status') {
    json(200, anafConnected
      ? { connected: true, cif: url.searchParams.get('cif'), expires_at: '2027-06-30T12:00:00+03:00' }
      : { connected: false, cif: null, expires_at: null });
  } else if (url.pathname === '/anaf/oauth/start') {
    json(200, { authorization_url: `${standInUrl}/anaf-authorize?cif=${url.searchParams.get('cif')}` });
  } else if (url.pathname === '/anaf-authorize') {
    anafConnected = true;
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end('<html><body><h1>ANAF: acces autorizat</h1></body></html>');
  } else if (url.pathname === '/v1/token') {
    json(200, { id_token: USER.id_token, expires_in: '3600' });
  } else {
    res.writeHead(404);
    res.end();
  }
});

const app = useApp({
  env: {
    QUORVEL_CLOUD_API_URL: standInUrl,
    QUORVEL_CLOUD_WEB_URL: standInUrl,
    QUORVEL_FIREBASE_TOKEN_URL: `${standInUrl}/v1/token`,
    QUORVEL_FIREBASE_API_KEY: 'e2e-key',
    BROWSER: `${repoRoot}/tests/support/fake_browser.sh`,
    QUORVEL_TEST_BROWSER_FOLLOW: '1',
  },
});

test('signing in through the browser, connecting ANAF and signing out', async () => {
  const page = await app.open();
  await page.goto(app.program.url + '/#/settings/cloud');
  await page.getByText('Nu ești conectat. Autentificarea se face în browser, cu contul Google.').waitFor();

  await page.getByTestId('cloud-sign-in').click();
  await page.getByTestId('cloud-email').waitFor({ timeout: 30_000 });
  assert.equal(await page.getByTestId('cloud-email').textContent(), 'maria@example.ro');
  assert.equal(await page.getByTestId('cloud-name').textContent(), 'Maria Ionescu');
  assert.ok(asked.some((a) => a.startsWith('GET /login?callback=http://127.0.0.1:')), 'the login page got the callback');

  // Without a fiscal code there is nothing to connect.
  await page.getByTestId('anaf-no-cui').waitFor();
  assert.equal(await page.getByTestId('anaf-connect').isDisabled(), true);

  await app.program.api('PUT', '/api/business-settings', { company_name: 'Ionescu Design SRL', reg_number: 'RO 31415926' });
  await page.reload();
  const popup = page.context().waitForEvent('page');
  await page.getByTestId('anaf-connect').click();
  const anafPage = await popup;
  await anafPage.getByText('ANAF: acces autorizat').waitFor();
  assert.ok(asked.includes('GET /anaf/oauth/start?cif=31415926'), 'the fiscal code goes without RO and blanks');
  await page.getByTestId('anaf-connected').waitFor({ timeout: 15_000 });
  await page.getByText('Serviciul cloud poate trimite facturi în e-Factura pentru CIF 31415926.').waitFor();
  await page.getByText('Autorizarea este valabilă până la 30.06.2027').waitFor();
  await anafPage.close();
  await screenshot(page, 'cloud-account-signed-in');

  await page.getByTestId('cloud-sign-out').click();
  await page.getByText('Te-ai deconectat de la contul cloud.').waitFor();
  await page.getByTestId('cloud-sign-in').waitFor();
  const status = await app.program.api('GET', '/api/auth/status');
  assert.equal(status.is_signed_in, false);
  await screenshot(page, 'cloud-account-signed-out');
  app.assertClean();
});

test('the screen speaks English too', async () => {
  const page = await app.open({ language: 'en' });
  await page.goto(app.program.url + '/#/settings/cloud');
  await page.getByText('You are not signed in. Signing in happens in the browser, with your Google account.').waitFor();
  await page.getByRole('link', { name: 'Cloud account' }).waitFor();
  app.assertClean();
});
