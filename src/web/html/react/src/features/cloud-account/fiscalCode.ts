// The fiscal code as the cloud and ANAF know it: the CUI without its leading R and O letters
// (and without the spaces people type after them).
export function fiscalCode(cui: string | null | undefined): string {
  return (cui ?? '').trim().replace(/^[RO]+/, '').trim();
}

// Only web pages are opened from what the cloud answers.
export function isWebAddress(url: string): boolean {
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:';
  } catch {
    return false;
  }
}
