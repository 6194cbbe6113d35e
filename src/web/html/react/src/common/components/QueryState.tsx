import { Alert, Button, Center, Loader } from '@mantine/core';
import type { UseQueryResult } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { ApiError } from '@/api/errors';

// Loading and failure of one query, so a screen renders only with its data in hand.
export function QueryState<T>({ query, children }: { query: UseQueryResult<T>; children: (data: T) => ReactNode }) {
  const { t } = useTranslation();
  if (query.isPending) {
    return (
      <Center py="xl">
        <Loader aria-label={t('loading')} />
      </Center>
    );
  }
  if (query.isError) {
    const message = query.error instanceof ApiError ? query.error.message : t('loadFailed');
    return (
      <Alert color="red" title={t('loadFailed')}>
        {message}
        <div>
          <Button mt="sm" size="xs" variant="light" onClick={() => void query.refetch()}>
            {t('retry')}
          </Button>
        </div>
      </Alert>
    );
  }
  return <>{children(query.data)}</>;
}
