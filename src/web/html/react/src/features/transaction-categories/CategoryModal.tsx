import { ColorInput, Modal, Select, Stack, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { FormActions } from '@/common/components/FormActions';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { type CategoryInput, type TransactionCategory, useSaveCategory } from './hooks';

export const DEFAULT_COLOR = '#6B7280';
const SWATCHES = ['#6B7280', '#EF4444', '#F97316', '#EAB308', '#22C55E', '#14B8A6', '#3B82F6', '#8B5CF6', '#EC4899'];

export interface CategoryModalProps {
  category: TransactionCategory | null;
  // For a new category: the parent it starts under.
  parentId?: number | null;
  topLevel: TransactionCategory[];
  // A category with subcategories stays top-level: moving it would nest them three levels deep.
  hasChildren: boolean;
  onClose: () => void;
}

export function CategoryModal({ category, parentId = null, topLevel, hasChildren, onClose }: CategoryModalProps) {
  const { t } = useTranslation('transactionCategories');
  const save = useSaveCategory();
  // A parent that is gone (or not top-level) is not offered: saving then makes the category top-level.
  const parentKnown = topLevel.some((c) => c.id === category?.parent_id);
  const detached = category?.parent_id != null && !parentKnown;
  const form = useForm<CategoryInput>({
    initialValues: category
      ? {
          name: category.name,
          color: category.color,
          description: category.description,
          parent_id: parentKnown ? (category.parent_id ?? null) : null,
        }
      : { name: '', color: DEFAULT_COLOR, description: '', parent_id: parentId },
    validate: { name: (v) => (v.trim() ? null : t('common:requiredField')) },
  });
  const parents = topLevel
    .filter((c) => c.id !== category?.id)
    .map((c) => ({ value: String(c.id), label: c.name }));

  const submit = form.onSubmit((body) =>
    save.mutate(
      { id: category?.id ?? null, body },
      {
        onSuccess: () => {
          notifySuccess(t('saved'));
          onClose();
        },
        onError: (e) => showFormError(form, e),
      },
    ),
  );

  return (
    <Modal opened onClose={onClose} title={category ? t('editTitle') : t('addTitle')}>
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput
            label={t('fields.name')}
            required
            data-autofocus
            data-testid="category-name"
            {...form.getInputProps('name')}
          />
          <ColorInput
            label={t('fields.color')}
            format="hex"
            swatches={SWATCHES}
            swatchesPerRow={9}
            data-testid="category-color"
            {...form.getInputProps('color')}
          />
          <TextInput label={t('fields.description')} data-testid="category-description" {...form.getInputProps('description')} />
          <Select
            label={t('fields.parent')}
            placeholder={t('noParent')}
            description={hasChildren ? t('hints.hasChildren') : detached ? t('hints.detached') : t('hints.parent')}
            data={parents}
            clearable
            searchable
            disabled={hasChildren}
            nothingFoundMessage={t('noParentsFound')}
            data-testid="category-parent"
            value={form.values.parent_id === null ? null : String(form.values.parent_id)}
            onChange={(v) => form.setFieldValue('parent_id', v === null ? null : Number(v))}
            error={form.errors.parent_id}
          />
          <FormActions onCancel={onClose} saving={save.isPending} testId="category-save" />
        </Stack>
      </form>
    </Modal>
  );
}
