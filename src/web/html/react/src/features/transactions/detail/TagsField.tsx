import { TagsInput } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useUpdateTags } from '../hooks';

// Tags are added and removed in place; each change goes to the program as it is made.
export function TagsField({ id, tags }: { id: number; tags: string[] }) {
  const { t } = useTranslation('transactions');
  const update = useUpdateTags(id);
  const current = [...tags].sort();
  const onChange = (next: string[]) => {
    const add_tags = next.map((s) => s.trim()).filter((s) => s && !tags.includes(s));
    const remove_tags = tags.filter((s) => !next.includes(s));
    if (add_tags.length || remove_tags.length) update.mutate({ add_tags, remove_tags });
  };
  return (
    <TagsInput
      aria-label={t('detail.tags')}
      placeholder={t('detail.addTag')}
      value={current}
      onChange={onChange}
      clearable={false}
      disabled={update.isPending}
      data-testid="detail-tags"
    />
  );
}
