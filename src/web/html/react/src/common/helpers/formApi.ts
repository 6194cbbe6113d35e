import type { UseFormReturnType } from '@mantine/form';
import { ApiError } from '@/api/errors';
import { mapIssuesToFields } from './formErrors';
import { notifyError } from './notify';

// Puts a failed save where the user looks: 422 issues beside the fields they name, anything
// else (and issues about fields the form does not show) as a notification.
// `fieldMap` renames API field paths to form paths where they differ.
export function showFormError<T>(
  form: UseFormReturnType<T>,
  error: unknown,
  fieldMap: Record<string, string> = {},
) {
  if (error instanceof ApiError && error.status === 422 && error.issues.length > 0) {
    const { fields, rest } = mapIssuesToFields(error.issues);
    const known = form.getValues() as Record<string, unknown>;
    const onForm: Record<string, string> = {};
    const unplaced = [...rest];
    for (const [path, msg] of Object.entries(fields)) {
      const target = fieldMap[path] ?? path;
      const top = target.split('.')[0] ?? target;
      if (top in known) onForm[target] = msg;
      else unplaced.push({ type: 'value_error', loc: ['body', ...path.split('.')], msg });
    }
    form.setErrors(onForm);
    if (unplaced.length > 0) notifyError(new ApiError(422, unplaced));
    return;
  }
  notifyError(error);
}
