import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useApp } from './support/harness.mjs';
import { screenshot } from './support/browser.mjs';
import { romanianClient, sellingBusiness } from './support/business.mjs';
import { initToken, selfSigned, tokenFolder, writeIdentity } from './support/token.mjs';

// A token of its own holding one signing identity.
const PIN = '246810';
const tokens = tokenFolder('signer');
initToken(tokens, 'e2e-sign', PIN);
selfSigned(tokens, 'signer', '/CN=Ana Popescu/O=Atelier Nord SRL', {
  days: 365,
  extensions: ['basicConstraints=CA:FALSE', 'keyUsage=critical,digitalSignature,nonRepudiation'],
});
writeIdentity(tokens, { token: 'e2e-sign', pin: PIN, name: 'signer', label: 'Ana Popescu', id: '01' });

const app = useApp({ env: { ...tokens.env, QUORVEL_PKCS11_PIN: PIN } });

// The business, a client and one issued invoice with its PDF generated.
async function invoiceWithPdf() {
  const business = await sellingBusiness(app.program);
  const client = await romanianClient(app.program);
  const created = await business.issue(client, 'SG-001', '2026-12-10', 300);
  await app.program.api('POST', `/api/invoices/${created.invoice.id}/generate/pdf`);
  return created.invoice.id;
}

test("an invoice's PDF is signed with the token's certificate and the signed copy downloaded", async () => {
  const id = await invoiceWithPdf();
  const page = await app.open();
  await page.goto(app.program.url + `/#/invoices/${id}`);
  await page.getByTestId('pdf-ready').waitFor();
  const original = await page.evaluate(async () => new Uint8Array(await (await fetch('/api/invoices/SG-001/file/pdf')).arrayBuffer()).length);

  await page.getByTestId('sign-pdf').click();
  const modal = page.getByTestId('sign-invoice-modal');
  await modal.getByTestId('sign-file-name').filter({ hasText: 'SG-001.pdf' }).waitFor();
  // The one identity on the token is chosen already, its issuer shown.
  assert.equal(await modal.getByTestId('sign-certificate').inputValue(), 'Ana Popescu');
  await modal.getByTestId('sign-certificate-info').getByText(/Emis de: CN=Ana Popescu/).waitFor();
  assert.equal(await modal.getByTestId('sign-reason').inputValue(), 'Aprobare factură');
  await modal.getByTestId('sign-signer-name').fill('Ana Popescu');
  await screenshot(page, 'signer-invoice-form');

  const [download] = await Promise.all([page.waitForEvent('download'), modal.getByTestId('sign-signer-name').press('Enter')]);
  assert.equal(download.suggestedFilename(), 'SG-001-semnat.pdf');
  const signed = readFileSync(await download.path());
  assert.ok(signed.length > original, 'the signature is appended to the invoice');
  assert.match(signed.toString('latin1'), /\/ByteRange\s*\[/);
  await modal.getByTestId('sign-done').waitFor();
  await screenshot(page, 'signer-invoice-signed');
  app.assertClean();
});

test('any PDF picked on the signing screen comes back signed', async () => {
  const page = await app.open();
  await page.getByTestId('nav-sign').click();
  const pdf = Buffer.from(await (await fetch(app.program.url + '/api/invoices/SG-001/file/pdf')).arrayBuffer());
  await page.getByTestId('sign-dropzone').locator('input[type="file"]').setInputFiles({ name: 'contract.pdf', mimeType: 'application/pdf', buffer: pdf });
  await page.getByTestId('sign-dropzone').getByText('contract.pdf').waitFor();
  await page.getByTestId('sign-signer-name').fill('Ana Popescu');
  const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('sign-submit').click()]);
  const signed = readFileSync(await download.path());
  assert.ok(signed.subarray(0, pdf.length).equals(pdf), 'the signed file begins with the bytes it was given');
  assert.match(signed.toString('latin1'), /\/ByteRange\s*\[/);
  await screenshot(page, 'signer-page-signed');
  app.assertClean();
});
