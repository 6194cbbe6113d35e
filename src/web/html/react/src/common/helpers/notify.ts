import { notifications } from '@mantine/notifications';
import i18n from '@/i18n';
import { ApiError, ConnectionLostError, type ValidationIssue } from '@/api/errors';

function issueText(issues: ValidationIssue[]): string {
  return issues
    .map((i) => {
      const where = (Array.isArray(i.loc) ? i.loc : []).filter((p) => p !== 'body').join('.');
      return where ? `${where}: ${i.msg}` : i.msg;
    })
    .join('\n');
}

// Shows a failure in words the user can act on: the program's own message when it sent one.
export function notifyError(error: unknown, title?: string) {
  let message: string;
  let heading = title ?? i18n.t('common:errorTitle');
  if (error instanceof ConnectionLostError) {
    message = i18n.t('common:connectionLost');
  } else if (error instanceof ApiError) {
    if (Array.isArray(error.detail)) {
      heading = title ?? i18n.t('common:validationTitle');
      message = issueText(error.detail);
    } else {
      message = error.detail;
    }
  } else if (error instanceof Error) {
    message = error.message;
  } else {
    message = String(error);
  }
  notifications.show({ color: 'red', title: heading, message, autoClose: 8000, style: { whiteSpace: 'pre-line' } });
}

export function notifySuccess(message: string) {
  notifications.show({ color: 'teal', message, autoClose: 3000 });
}

// Something the user may want to know that is neither a success nor a failure.
export function notifyNotice(message: string) {
  notifications.show({ color: 'gray', message, autoClose: 5000 });
}
