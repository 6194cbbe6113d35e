import { Loader, TextInput, Tooltip } from '@mantine/core';
import { useDebouncedValue } from '@mantine/hooks';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { parseHours } from '../monthGrid';

interface Props {
  value: number | null;
  disabled: boolean;
  label: string;
  testId: string;
  onCommit: (hours: number | null) => Promise<unknown>;
}

// One day's hours for one column: saved after a pause in typing, on Enter and on leaving the box.
export function HoursCell({ value, disabled, label, testId, onCommit }: Props) {
  const { t } = useTranslation('timesheets');
  const shown = value === null ? '' : String(value);
  const [text, setText] = useState(shown);
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
  const committed = useRef(shown);
  const [settled] = useDebouncedValue(text, 700);
  const hours = parseHours(text);

  // Follows the saved value while nobody types here.
  useEffect(() => {
    if (!editing && !saving) {
      setText(shown);
      committed.current = shown;
    }
  }, [shown, editing, saving]);

  const commit = (current: string) => {
    const parsed = parseHours(current);
    if (parsed === undefined || current.trim() === committed.current) return;
    committed.current = current.trim();
    setSaving(true);
    void onCommit(parsed).finally(() => setSaving(false));
  };

  useEffect(() => {
    if (editing) commit(settled);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [settled]);

  return (
    <Tooltip label={t('invalidHours')} opened={hours === undefined} withArrow position="top">
      <TextInput
        size="xs"
        w={64}
        value={text}
        disabled={disabled}
        inputMode="numeric"
        aria-label={label}
        error={hours === undefined}
        rightSection={saving ? <Loader size={12} aria-label={t('saving')} /> : null}
        styles={{ input: { textAlign: 'right' } }}
        onFocus={() => setEditing(true)}
        onChange={(e) => setText(e.currentTarget.value)}
        onBlur={() => {
          setEditing(false);
          commit(text);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') commit(text);
        }}
        data-testid={testId}
      />
    </Tooltip>
  );
}
