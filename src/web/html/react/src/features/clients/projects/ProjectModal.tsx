import { Checkbox, Modal, Stack, Textarea, TextInput } from '@mantine/core';
import { useForm } from '@mantine/form';
import { useTranslation } from 'react-i18next';
import { AmountInput, amountText } from '@/common/components/AmountInput';
import { formatMoney } from '@/common/helpers/format';
import { showFormError } from '@/common/helpers/formApi';
import { notifySuccess } from '@/common/helpers/notify';
import { parseAmount } from '@/common/helpers/parse';
import { type Client, type Project, useSaveProject } from '../hooks';
import { FormActions } from '@/common/components/FormActions';

interface ProjectFormValues {
  name: string;
  description: string;
  is_active: boolean;
  hourly_rate_override: string;
}

export function ProjectModal({ client, project, onClose }: { client: Client; project: Project | null; onClose: () => void }) {
  const { t } = useTranslation('clients');
  const save = useSaveProject(client.id);
  const form = useForm<ProjectFormValues>({
    initialValues: {
      name: project?.name ?? '',
      description: project?.description ?? '',
      is_active: project?.is_active ?? true,
      hourly_rate_override: amountText(project?.hourly_rate_override),
    },
    validate: {
      name: (v) => (v.trim() ? null : t('common:requiredField')),
      hourly_rate_override: (v) => {
        if (!v.trim()) return null;
        const rate = parseAmount(v);
        if (rate === null) return t('common:invalidAmount');
        return rate < 0 ? t('notNegative') : null;
      },
    },
  });

  const submit = form.onSubmit((v) =>
    save.mutate(
      {
        id: project?.id ?? null,
        // An empty description clears the old one; an empty rate means the client's own.
        body: {
          name: v.name.trim(),
          description: v.description.trim(),
          is_active: v.is_active,
          hourly_rate_override: v.hourly_rate_override.trim() ? parseAmount(v.hourly_rate_override) : null,
        },
      },
      {
        onSuccess: () => {
          notifySuccess(t('projects.saved'));
          onClose();
        },
        onError: (e) => showFormError(form, e),
      },
    ),
  );

  return (
    <Modal opened onClose={onClose} title={project ? t('projects.editTitle') : t('projects.addTitle')}>
      <form onSubmit={submit} noValidate>
        <Stack>
          <TextInput
            label={t('projects.fields.name')}
            required
            data-autofocus
            data-testid="project-name"
            {...form.getInputProps('name')}
          />
          <Textarea label={t('projects.fields.description')} autosize minRows={1} {...form.getInputProps('description')} />
          <AmountInput
            label={t('projects.fields.hourly_rate_override')}
            description={t('projects.hints.override', { rate: formatMoney(client.hourly_rate, client.currency) })}
            data-testid="project-rate"
            {...form.getInputProps('hourly_rate_override')}
          />
          <Checkbox label={t('projects.fields.is_active')} {...form.getInputProps('is_active', { type: 'checkbox' })} />
          <FormActions onCancel={onClose} saving={save.isPending} testId="project-save" />
        </Stack>
      </form>
    </Modal>
  );
}
