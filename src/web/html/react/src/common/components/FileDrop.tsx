import { Group, Progress, Stack, Text } from '@mantine/core';
import { Dropzone } from '@mantine/dropzone';
import { IconUpload } from '@tabler/icons-react';
import { useState } from 'react';

type Send = (file: File, onProgress: (fraction: number) => void) => Promise<unknown>;

// A place to drop files: they go one after another, each with its own progress and its own
// failure (told by the global handler), and the next file still goes.
export function FileDrop({ send, onSent, label, hint, uploading, testId, size = 'md' }: {
  send: Send;
  onSent: (file: File) => void;
  label: string;
  hint?: string;
  uploading: (name: string) => string;
  testId: string; // "<testId>-dropzone" and "<testId>-progress"
  size?: 'sm' | 'md' | 'lg';
}) {
  const [progress, setProgress] = useState<{ name: string; fraction: number } | null>(null);
  const onDrop = async (files: File[]) => {
    for (const file of files) {
      setProgress({ name: file.name, fraction: 0 });
      try {
        await send(file, (fraction) => setProgress({ name: file.name, fraction }));
        onSent(file);
      } catch {
        // Already shown to the user.
      }
    }
    setProgress(null);
  };
  const icon = { sm: 22, md: 28, lg: 36 }[size];
  return (
    <Stack gap="xs">
      <Dropzone onDrop={(files) => void onDrop(files)} loading={progress !== null} multiple p={size === 'lg' ? 'lg' : 'xs'} data-testid={`${testId}-dropzone`}>
        <Group justify="center" gap="md" mih={{ sm: 40, md: 60, lg: 80 }[size]} style={{ pointerEvents: 'none' }}>
          <IconUpload size={icon} stroke={1.5} color="var(--mantine-color-teal-6)" />
          <div>
            <Text size={size === 'lg' ? 'md' : 'sm'}>{label}</Text>
            {hint && (
              <Text size="xs" c="dimmed">
                {hint}
              </Text>
            )}
          </div>
        </Group>
      </Dropzone>
      {progress && (
        <div data-testid={`${testId}-progress`}>
          <Text size="xs" c="dimmed">
            {uploading(progress.name)}
          </Text>
          <Progress value={progress.fraction * 100} size="sm" animated />
        </div>
      )}
    </Stack>
  );
}
