import { Stack, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';

// What to show when a list has nothing yet: what it is for and what to do next.
export function EmptyState({ title, text, action }: { title: string; text?: string; action?: ReactNode }) {
  return (
    <Stack align="center" gap="xs" py="xl" data-testid="empty-state">
      <Title order={4}>{title}</Title>
      {text && (
        <Text c="dimmed" ta="center" maw={480}>
          {text}
        </Text>
      )}
      {action}
    </Stack>
  );
}
