import { useCallback, useEffect, useState } from 'react';
import { useActiveBusinessId } from '@/features/businesses/hooks';

// State that outlives a restart of the window: the last screen and each list's filters, kept
// per business in this browser's storage (the program keeps no such preferences).
export function usePersistentState<T>(key: string, initial: T): [T, (value: T) => void] {
  const businessId = useActiveBusinessId();
  const storageKey = `quorvel.${businessId ?? 'none'}.${key}`;
  const read = useCallback((): T => {
    try {
      const raw = localStorage.getItem(storageKey);
      return raw === null ? initial : (JSON.parse(raw) as T);
    } catch {
      return initial;
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [storageKey]);
  const [value, setValue] = useState<T>(read);
  useEffect(() => setValue(read()), [read]);
  const update = useCallback(
    (next: T) => {
      setValue(next);
      try {
        localStorage.setItem(storageKey, JSON.stringify(next));
      } catch {
        // Kept for this session only.
      }
    },
    [storageKey],
  );
  return [value, update];
}

export function rememberScreen(businessId: number | null | undefined, path: string) {
  try {
    localStorage.setItem(`quorvel.${businessId ?? 'none'}.lastScreen`, path);
  } catch {
    // Nothing to keep then.
  }
}

export function lastScreen(businessId: number | null | undefined): string | null {
  try {
    return localStorage.getItem(`quorvel.${businessId ?? 'none'}.lastScreen`);
  } catch {
    return null;
  }
}
