import { modals } from '@mantine/modals';
import i18n from '@/i18n';

// Every deletion asks first; resolves true when the user confirms.
export function confirmDelete(name: string, text?: string): Promise<boolean> {
  return new Promise((resolve) => {
    modals.openConfirmModal({
      title: i18n.t('common:confirmDeleteTitle'),
      children: text ?? i18n.t('common:confirmDeleteText', { name }),
      labels: { confirm: i18n.t('common:delete'), cancel: i18n.t('common:cancel') },
      confirmProps: { color: 'red', 'data-testid': 'confirm-delete' },
      onConfirm: () => resolve(true),
      onCancel: () => resolve(false),
      onClose: () => resolve(false),
    });
  });
}
