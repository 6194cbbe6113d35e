import { Checkbox, Group, Paper, Stack, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';

export interface Choice {
  key: string;
  label: ReactNode;
  detail?: ReactNode;
}

// A titled list of things to put in the archive, each with its box and one box for all.
export function ChoiceList({ title, all, choices, chosen, onChange, empty, testId }: {
  title: string;
  all: string;
  choices: Choice[];
  chosen: Set<string>;
  onChange: (next: Set<string>) => void;
  empty: string;
  testId: string;
}) {
  const every = choices.length > 0 && choices.every((c) => chosen.has(c.key));
  const some = choices.some((c) => chosen.has(c.key));
  const toggle = (key: string) => {
    const next = new Set(chosen);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    onChange(next);
  };
  return (
    <Paper withBorder p="md" radius="md" data-testid={testId}>
      <Group justify="space-between" mb="sm">
        <Title order={4}>{title}</Title>
        {choices.length > 0 && (
          <Checkbox
            label={all}
            checked={every}
            indeterminate={some && !every}
            onChange={() => onChange(every ? new Set() : new Set(choices.map((c) => c.key)))}
          />
        )}
      </Group>
      {choices.length === 0 ? (
        <Text size="sm" c="dimmed">
          {empty}
        </Text>
      ) : (
        <Stack gap={6}>
          {choices.map((c) => (
            <Checkbox
              key={c.key}
              checked={chosen.has(c.key)}
              onChange={() => toggle(c.key)}
              data-testid={`choice-${c.key}`}
              label={
                <Group gap="xs">
                  <Text size="sm">{c.label}</Text>
                  {c.detail && (
                    <Text size="sm" c="dimmed">
                      {c.detail}
                    </Text>
                  )}
                </Group>
              }
            />
          ))}
        </Stack>
      )}
    </Paper>
  );
}
