import { describe, expect, it } from 'vitest';
import type { TFunction } from 'i18next';
import { syncWarningText } from './syncWarning';

const t = ((key: string, options?: { count?: number }) => `${key}${options?.count ?? ''}`) as unknown as TFunction;

describe('syncWarningText', () => {
  it('words the program’s warnings in the screen’s language and passes others on', () => {
    expect(syncWarningText('eFactura has never been synced', t)).toBe('sync.never');
    expect(syncWarningText('eFactura sync is 12 days old. Please sync soon.', t)).toBe('sync.old12');
    expect(syncWarningText('Something else', t)).toBe('Something else');
  });
});
