import type { TFunction } from 'i18next';

// The program words its warning in English; the screen says the same in the user's language.
export function syncWarningText(warning: string, t: TFunction): string {
  if (warning === 'eFactura has never been synced') return t('sync.never');
  const old = /sync is (\d+) days old/.exec(warning);
  return old ? t('sync.old', { count: Number(old[1]) }) : warning;
}
