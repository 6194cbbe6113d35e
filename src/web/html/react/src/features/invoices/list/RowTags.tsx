import { ActionIcon, Badge, Checkbox, Group, Popover, Stack, Text } from '@mantine/core';
import { IconTag } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { TAG_COLORS, TAGS, tagTarget } from './filters';
import { type UnifiedRow, useSetTag } from './hooks';

export function TagBadge({ tag }: { tag: string }) {
  const { t } = useTranslation('invoices');
  return (
    <Badge color={TAG_COLORS[tag] ?? 'gray'} variant="light" size="sm" data-testid={`tag-${tag}`}>
      {t(`list.tags.${tag}`, { defaultValue: tag })}
    </Badge>
  );
}

// The row's tags, and a small popover that puts them on or takes them off in place.
export function RowTags({ row }: { row: UnifiedRow }) {
  const { t } = useTranslation('invoices');
  const setTag = useSetTag();
  const editable = tagTarget(row) !== null;
  const shown = TAGS.filter((tag) => row.tags.includes(tag));
  return (
    <Group gap={4} wrap="nowrap" onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
      {editable && (
        <Popover position="bottom-start" shadow="md" withArrow trapFocus>
          <Popover.Target>
            <ActionIcon variant="subtle" color="gray" size="sm" aria-label={t('list.editTags')} data-testid="row-tags">
              <IconTag size={15} />
            </ActionIcon>
          </Popover.Target>
          <Popover.Dropdown data-testid="row-tags-menu">
            <Stack gap={8}>
              <Text size="xs" c="dimmed">
                {t('list.editTags')}
              </Text>
              {TAGS.map((tag) => (
                <Checkbox
                  key={tag}
                  label={t(`list.tags.${tag}`)}
                  color={TAG_COLORS[tag]}
                  checked={row.tags.includes(tag)}
                  onChange={(e) => {
                    // One change at a time; the box follows the row once the list is read again.
                    if (!setTag.isPending) setTag.mutate({ row, tag, on: e.currentTarget.checked });
                  }}
                  data-testid={`tag-option-${tag}`}
                />
              ))}
            </Stack>
          </Popover.Dropdown>
        </Popover>
      )}
      {shown.map((tag) => (
        <TagBadge key={tag} tag={tag} />
      ))}
    </Group>
  );
}
