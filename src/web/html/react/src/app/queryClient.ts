import { MutationCache, QueryCache, QueryClient } from '@tanstack/react-query';
import { ApiError } from '@/api/errors';
import { notifyError } from '@/common/helpers/notify';

declare module '@tanstack/react-query' {
  interface Register {
    // A mutation that shows its own failure (on a form, say) sets meta.silent.
    mutationMeta: { silent?: boolean };
    queryMeta: { silent?: boolean };
  }
}

export const queryClient = new QueryClient({
  queryCache: new QueryCache({
    onError: (error, query) => {
      if (!query.meta?.silent) notifyError(error);
    },
  }),
  mutationCache: new MutationCache({
    onError: (error, _variables, _context, mutation) => {
      if (!mutation.meta?.silent) notifyError(error);
    },
  }),
  defaultOptions: {
    queries: {
      staleTime: 15_000,
      refetchOnWindowFocus: true,
      // The program is local: a 4xx will not change by asking again.
      retry: (count, error) => !(error instanceof ApiError) && count < 1,
    },
  },
});
