// Fails when the committed API description (src/api/openapi.json) differs from what the program
// prints with --print-openapi, or when src/api/schema.d.ts was not generated from it: the front
// end's types would then describe an API the program no longer has.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { isDeepStrictEqual } from 'node:util';
import openapiTS, { astToString } from 'openapi-typescript';

const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const binary = process.env.QUORVEL_BINARY ?? resolve(webRoot, '../../../../build/quorvel');
const committedPath = join(webRoot, 'src/api/openapi.json');
const schemaPath = join(webRoot, 'src/api/schema.d.ts');
const REGENERATE = 'run `npm run gen:api` in src/web/html/react and commit src/api/openapi.json and src/api/schema.d.ts';

function fail(lines) {
  console.error([...lines, `check-openapi: ${REGENERATE}`].join('\n'));
  process.exit(1);
}

// The program may create its data folders, so it gets a throwaway base directory.
const baseDir = mkdtempSync(join(tmpdir(), 'quorvel-openapi-'));
let printed;
try {
  printed = execFileSync(binary, ['--print-openapi'], {
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
    timeout: 60_000,
    env: { ...process.env, QUORVEL_BASE_DIR: baseDir },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
} catch (e) {
  console.error(`check-openapi: \`${binary} --print-openapi\` failed: ${e.message}\n${e.stderr ?? ''}`);
  process.exit(1);
} finally {
  rmSync(baseDir, { recursive: true, force: true });
}

let current;
try {
  current = JSON.parse(printed);
} catch (e) {
  console.error(`check-openapi: --print-openapi did not print JSON: ${e.message}`);
  process.exit(1);
}
if (!existsSync(committedPath)) fail([`check-openapi: ${committedPath} is missing`]);
const committed = JSON.parse(readFileSync(committedPath, 'utf8'));

if (!isDeepStrictEqual(current, committed)) {
  fail(['check-openapi: the committed API description differs from the program\'s:', ...differences(committed, current)]);
}

// schema.d.ts must be what openapi-typescript makes of the committed description (its first
// line is the generator's note and may change wording).
const expected = astToString(await openapiTS(committed, { alphabetize: true }));
const body = existsSync(schemaPath) ? readFileSync(schemaPath, 'utf8').replace(/^[^\n]*\n/, '') : '';
if (body !== expected) fail(['check-openapi: src/api/schema.d.ts was not generated from src/api/openapi.json']);
console.log(`check-openapi: API description is current (${Object.keys(current.paths ?? {}).length} paths)`);

// The operations and schemas that were added, removed or changed, so the message says what moved.
function differences(before, after) {
  const lines = [];
  const compare = (a = {}, b = {}, label, inside) => {
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
      if (!(key in b)) lines.push(`  - ${label(key)} (only in the committed file)`);
      else if (!(key in a)) lines.push(`  + ${label(key)} (only in the program)`);
      else if (!isDeepStrictEqual(a[key], b[key])) {
        if (inside) inside(key, a[key], b[key]);
        else lines.push(`  ~ ${label(key)} changed`);
      }
    }
  };
  compare(before.paths, after.paths, (path) => path, (path, a, b) =>
    compare(a, b, (method) => `${method.toUpperCase()} ${path}`));
  compare(before.components?.schemas, after.components?.schemas, (name) => `schema ${name}`);
  if (lines.length === 0) lines.push('  (outside paths and schemas)');
  return lines.length > 40 ? [...lines.slice(0, 40), `  ... and ${lines.length - 40} more`] : lines;
}
