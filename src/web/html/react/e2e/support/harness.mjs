// One program and one browser per test file; every flow starts from a fresh base directory.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openApp } from './browser.mjs';
import { startProgram } from './program.mjs';

// `env` is added to the program's environment.
export function useApp({ env = {} } = {}) {
  const ctx = { program: null, browser: null };
  before(async () => {
    ctx.program = await startProgram({ env });
    ctx.browser = await launchBrowser();
  });
  after(async () => {
    await ctx.browser?.close();
    await ctx.program?.stop();
  });
  ctx.open = async (options) => {
    const opened = await openApp(ctx.browser, ctx.program.url, options);
    ctx.problems = opened.problems;
    return opened.page;
  };
  // No script errors and no request off the machine during the flow.
  ctx.assertClean = () => assert.deepEqual(ctx.problems ?? [], []);
  return ctx;
}
