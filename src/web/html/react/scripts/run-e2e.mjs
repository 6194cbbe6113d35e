// Runs one browser test file for ctest: `node scripts/run-e2e.mjs e2e/<name>.test.mjs`.
// Without Debian's chromium the test is skipped (exit 77) on a developer's machine, but fails
// under CI=true, where a missing browser is a broken setup rather than a choice.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const SKIP = 77;
const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repoRoot = resolve(webRoot, '../../../..');

const file = process.argv[2];
if (!file) {
  console.error('usage: node scripts/run-e2e.mjs e2e/<name>.test.mjs');
  process.exit(2);
}

function fail(message) {
  console.error(`run-e2e: ${message}`);
  process.exit(1);
}

const chromium = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';
if (!existsSync(chromium)) {
  if (process.env.CI === 'true') fail(`${chromium} is missing; scripts/setup.sh installs it`);
  console.log(`run-e2e: skipped, ${chromium} is missing (scripts/setup.sh installs it)`);
  process.exit(SKIP);
}
const webDir = process.env.QUORVEL_WEB_DIR ?? join(webRoot, 'dist');
if (!existsSync(join(webDir, 'index.html'))) fail(`no front-end build in ${webDir}; run \`make build\``);
const binary = process.env.QUORVEL_BINARY ?? join(repoRoot, 'build/quorvel');
if (!existsSync(binary)) fail(`${binary} is missing; run \`make build\``);

const run = spawnSync(process.execPath, ['--test', '--test-reporter=spec', file], {
  cwd: webRoot,
  stdio: 'inherit',
  env: { ...process.env, QUORVEL_WEB_DIR: webDir, QUORVEL_BINARY: binary },
});
if (run.error) fail(run.error.message);
process.exit(run.status ?? 1);
