import { describe, expect, it } from 'vitest';
import { efacturaOutcome } from './efacturaState';

describe('efacturaOutcome', () => {
  it.each([
    ['in prelucrare', 'processing'],
    ['ok', 'accepted'],
    ['nok', 'rejected'],
    ['XML cu erori nepreluat de sistem', 'rejected'],
    ['refused', 'refused'],
    ['ceva nou', 'unknown'],
  ] as const)('%s is %s', (state, outcome) => {
    expect(efacturaOutcome(state)).toBe(outcome);
  });
});
