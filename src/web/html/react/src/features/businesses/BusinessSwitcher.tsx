import { Button, Menu, Text } from '@mantine/core';
import { useDisclosure } from '@mantine/hooks';
import { IconBuildingStore, IconCheck, IconChevronDown, IconSettings } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { lastScreen } from '@/common/hooks/usePersistentState';
import { notifySuccess } from '@/common/helpers/notify';
import { useActivateBusiness, useActiveBusiness, useBusinesses } from './hooks';
import { ManageBusinessesModal } from './ManageBusinessesModal';

// The active business in the header: switch to another one, or manage the list.
export function BusinessSwitcher() {
  const { t } = useTranslation('businesses');
  const navigate = useNavigate();
  const { data: active } = useActiveBusiness();
  const { data: businesses = [] } = useBusinesses();
  const activate = useActivateBusiness();
  const [manageOpen, manage] = useDisclosure(false);

  const switchTo = (id: number) => {
    if (id === active?.id) return;
    activate.mutate(id, {
      onSuccess: (b) => {
        notifySuccess(t('switched', { name: b?.name ?? '' }));
        navigate(lastScreen(id) ?? '/invoices');
      },
    });
  };

  return (
    <>
      <Menu position="bottom-end" width={280} shadow="md">
        <Menu.Target>
          <Button
            variant="default"
            leftSection={<IconBuildingStore size={18} />}
            rightSection={<IconChevronDown size={16} />}
            loading={activate.isPending}
            data-testid="business-switcher"
          >
            <Text truncate maw={220}>
              {active?.name ?? t('noActive')}
            </Text>
          </Button>
        </Menu.Target>
        <Menu.Dropdown>
          <Menu.Label>{t('switchTo')}</Menu.Label>
          {businesses.map((b: { id: number; name: string }) => (
            <Menu.Item
              key={b.id}
              onClick={() => switchTo(b.id)}
              rightSection={b.id === active?.id ? <IconCheck size={16} /> : null}
              data-testid={`business-option-${b.id}`}
            >
              {b.name}
            </Menu.Item>
          ))}
          <Menu.Divider />
          <Menu.Item leftSection={<IconSettings size={16} />} onClick={manage.open} data-testid="manage-businesses">
            {t('manage')}
          </Menu.Item>
        </Menu.Dropdown>
      </Menu>
      <ManageBusinessesModal opened={manageOpen} onClose={manage.close} onSwitch={switchTo} />
    </>
  );
}
