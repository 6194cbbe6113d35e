// SoftHSM2 tokens for the browser flows: a token folder of the flow's own, tokens on it, and
// identities (a key with its certificate) written onto them with pkcs11-tool.
import { after } from 'node:test';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const SOFTHSM_MODULE = '/usr/lib/softhsm/libsofthsm2.so';

// An empty token folder, removed after the flow. `env` points the program at it.
export function tokenFolder(prefix) {
  const dir = mkdtempSync(join(tmpdir(), `quorvel-e2e-${prefix}-`));
  after(() => rmSync(dir, { recursive: true, force: true }));
  mkdirSync(join(dir, 'tokens'));
  const conf = join(dir, 'softhsm2.conf');
  writeFileSync(conf, `directories.tokendir = ${join(dir, 'tokens')}\nobjectstore.backend = file\nlog.level = ERROR\n`);
  const run = (cmd, ...args) => execFileSync(cmd, args, { cwd: dir, env: { ...process.env, SOFTHSM2_CONF: conf }, stdio: 'pipe' });
  return { dir, run, env: { SOFTHSM2_CONF: conf, QUORVEL_PKCS11_MODULE: SOFTHSM_MODULE } };
}

// A new token labelled `label` in the folder, with its user PIN.
export function initToken(folder, label, pin) {
  folder.run('softhsm2-util', '--init-token', '--free', '--label', label, '--so-pin', '12345678', '--pin', pin);
}

// A self-signed certificate and its key in the folder, as files `<name>.key` and `<name>.der`.
export function selfSigned(folder, name, subject, { days = 30, extensions = [] } = {}) {
  folder.run('openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', `${name}.key`, '-out', `${name}.crt`,
    '-subj', subject, '-days', String(days), ...extensions.flatMap((e) => ['-addext', e]));
  folder.run('openssl', 'x509', '-in', `${name}.crt`, '-outform', 'der', '-out', `${name}.der`);
}

// Writes `<name>.key` and `<name>.der` onto the token as one identity under `label` and `id`.
export function writeIdentity(folder, { token, pin, name, label, id }) {
  for (const [file, type] of [[`${name}.key`, 'privkey'], [`${name}.der`, 'cert']])
    folder.run('pkcs11-tool', '--module', SOFTHSM_MODULE, '--token-label', token, '--login', '--pin', pin,
      '--write-object', file, '--type', type, '--id', id, '--label', label);
}
