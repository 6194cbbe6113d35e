import { TagsInput } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useUpdateTags } from '../hooks';

// Tags are added and removed in place; each change goes to the program as it is made, and the
// field shows it at once rather than after the answer.
export function TagsField({ id, tags }: { id: number; tags: string[] }) {
  const { t } = useTranslation('transactions');
  const update = useUpdateTags(id);
  const [pending, setPending] = useState<string[] | null>(null);
  const current = pending ?? [...tags].sort();
  const onChange = (next: string[]) => {
    const add_tags = next.map((s) => s.trim()).filter((s) => s && !tags.includes(s));
    const remove_tags = tags.filter((s) => !next.includes(s));
    if (!add_tags.length && !remove_tags.length) return;
    setPending(next);
    update.mutate({ add_tags, remove_tags }, { onSettled: () => setPending(null) });
  };
  return (
    <TagsInput
      aria-label={t('detail.tags')}
      placeholder={t('detail.addTag')}
      value={current}
      onChange={onChange}
      clearable={false}
      data-testid="detail-tags"
    />
  );
}
