import { Alert, Button, Center, Loader } from '@mantine/core';
import type { UseQueryResult } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';

// Loading and failure of several queries a screen needs together.
export function AllLoaded({ queries, children }: { queries: UseQueryResult<unknown>[]; children: () => ReactNode }) {
  const { t } = useTranslation();
  const failed = queries.find((q) => q.isError);
  if (failed) {
    return (
      <Alert color="red" title={t('loadFailed')}>
        {failed.error?.message}
        <div>
          <Button mt="sm" size="xs" variant="light" onClick={() => queries.forEach((q) => q.isError && void q.refetch())}>
            {t('retry')}
          </Button>
        </div>
      </Alert>
    );
  }
  if (queries.some((q) => q.isPending)) {
    return (
      <Center py="xl">
        <Loader aria-label={t('loading')} />
      </Center>
    );
  }
  return <>{children()}</>;
}
