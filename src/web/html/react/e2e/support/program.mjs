// Starts the real program headless on a free port over a fresh temporary base directory,
// serving this front end's build.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const webRoot = resolve(here, '../..');
export const repoRoot = resolve(webRoot, '../../../..');

// `baseDir` starts the program over a folder an earlier run left (stopped with `keep`).
export async function startProgram({ env = {}, baseDir = mkdtempSync(join(tmpdir(), 'quorvel-e2e-')) } = {}) {
  const binary = process.env.QUORVEL_BINARY ?? join(repoRoot, 'build/quorvel');
  const child = spawn(binary, ['--headless', '--port', '0'], {
    env: {
      ...process.env,
      QUORVEL_BASE_DIR: baseDir,
      QUORVEL_WEB_DIR: process.env.QUORVEL_WEB_DIR ?? join(webRoot, 'dist'),
      DEV_MODE: '',
      // Outside services on a closed loopback port: a flow never reaches the network, and one
      // that needs them starts its own stand-in and passes its address.
      QUORVEL_CLOUD_API_URL: 'http://127.0.0.1:9',
      QUORVEL_EXCHANGE_RATES_URL: 'http://127.0.0.1:9/curs',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const url = await new Promise((resolveUrl, reject) => {
    const timer = setTimeout(() => reject(new Error(`program did not start:\n${output}`)), 30_000);
    const onData = (chunk) => {
      output += chunk.toString();
      const m = /Serving at (http:\/\/127\.0\.0\.1:\d+)/.exec(output);
      if (m) {
        clearTimeout(timer);
        resolveUrl(m[1]);
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`program exited with ${code}:\n${output}`));
    });
  });
  // Keep draining output so the program never blocks on a full pipe.
  child.stdout.removeAllListeners('data');
  child.stderr.removeAllListeners('data');
  child.stdout.on('data', () => {});
  child.stderr.on('data', () => {});
  child.removeAllListeners('exit');

  return {
    url,
    baseDir,
    // A JSON request straight to the API, for setting up data a flow is not about.
    async api(method, path, body) {
      const response = await fetch(url + path, {
        method,
        headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
      return text ? JSON.parse(text) : undefined;
    },
    async stop({ keep = false } = {}) {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
        if (child.exitCode === null) child.kill('SIGKILL');
      }
      if (!keep) rmSync(baseDir, { recursive: true, force: true });
    },
  };
}
