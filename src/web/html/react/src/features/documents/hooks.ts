import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import { excludeAllBut } from './categories';

export const documentKeys = {
  all: ['documents'] as const,
  list: (category: string | null) => ['documents', 'list', category] as const,
};

// The endpoint's largest page.
const PAGE = 1000;

function fetchPage(offset: number, exclude: string | undefined) {
  return data(api.GET('/api/documents', { params: { query: { limit: PAGE, offset, exclude } } }));
}

// Every stored document of one category (or all), newest first: pages are read until a short one,
// so the text filter and the counts cover the whole store, not just its first page.
export function useDocuments(category: string | null) {
  return useQuery({
    queryKey: documentKeys.list(category),
    queryFn: async () => {
      const exclude = excludeAllBut(category);
      const all: Awaited<ReturnType<typeof fetchPage>> = [];
      for (let offset = 0; ; offset += PAGE) {
        const page = await fetchPage(offset, exclude);
        all.push(...page);
        if (page.length < PAGE) return all;
      }
    },
  });
}

export type StoredDocument = NonNullable<ReturnType<typeof useDocuments>['data']>[number];
