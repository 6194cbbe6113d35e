import { Button, Group, Textarea } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notifySuccess } from '@/common/helpers/notify';
import { useUpdateNotes } from '../hooks';

export function NotesField({ id, notes }: { id: number; notes: string }) {
  const { t } = useTranslation('transactions');
  const [text, setText] = useState(notes);
  const save = useUpdateNotes(id);
  const changed = text !== notes;
  const submit = () => save.mutate(text, { onSuccess: () => notifySuccess(t('detail.notesSaved')) });
  return (
    <form
      onSubmit={(e) => {
        e.preventDefault();
        submit();
      }}
    >
      <Textarea
        aria-label={t('detail.notes')}
        placeholder={t('detail.notesPlaceholder')}
        autosize
        minRows={2}
        maxRows={8}
        value={text}
        onChange={(e) => setText(e.currentTarget.value)}
        // Ctrl+Enter saves; a plain Enter starts a new line.
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault();
            submit();
          }
        }}
        data-testid="detail-notes"
      />
      {changed && (
        <Group justify="flex-end" mt={6} gap="xs">
          <Button variant="default" size="xs" onClick={() => setText(notes)}>
            {t('common:cancel')}
          </Button>
          <Button type="submit" size="xs" loading={save.isPending} data-testid="detail-notes-save">
            {t('common:save')}
          </Button>
        </Group>
      )}
    </form>
  );
}
