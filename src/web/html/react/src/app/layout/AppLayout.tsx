import { Alert, AppShell, Burger, Group, NavLink, ScrollArea, Text, Title } from '@mantine/core';
import { useDisclosure } from '@mantine/hooks';
import {
  IconBuildingBank,
  IconChartBar,
  IconCategory,
  IconCloud,
  IconFileInvoice,
  IconFiles,
  IconFileZip,
  IconId,
  IconInbox,
  IconLayoutDashboard,
  IconListNumbers,
  IconSettings,
  IconSignature,
  IconUsers,
  IconWifiOff,
  IconWorld,
  IconCreditCard,
  IconClockHour4,
  IconDatabaseExport,
} from '@tabler/icons-react';
import { useEffect, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, Outlet, useLocation } from 'react-router-dom';
import { connectionStatus } from '@/api/connection';
import { rememberScreen } from '@/common/hooks/usePersistentState';
import { StartupWarning } from '@/features/app-settings/StartupWarning';
import { BusinessSwitcher } from '@/features/businesses/BusinessSwitcher';
import { useActiveBusinessId } from '@/features/businesses/hooks';
import { ProfileReminder } from '@/features/business-profile/ProfileReminder';

// `label` names a text outside common's nav section.
type NavItem = { to: string; key: string; icon: typeof IconId; label?: string };

const MAIN: NavItem[] = [
  { to: '/dashboard', key: 'dashboard', icon: IconLayoutDashboard, label: 'dashboard:nav' },
  { to: '/invoices', key: 'invoices', icon: IconFileInvoice },
  { to: '/clients', key: 'clients', icon: IconUsers },
  { to: '/timesheets', key: 'timesheets', icon: IconClockHour4, label: 'timesheets:nav' },
  { to: '/efactura', key: 'efactura', icon: IconInbox },
  { to: '/bank', key: 'bank', icon: IconBuildingBank },
  { to: '/reports/expenses', key: 'reports', icon: IconChartBar, label: 'transactions:report.nav' },
  { to: '/documents', key: 'documents', icon: IconFiles },
  { to: '/archive', key: 'archive', icon: IconFileZip, label: 'archive:nav' },
  { to: '/sign', key: 'sign', icon: IconSignature, label: 'signer:nav' },
  { to: '/series', key: 'series', icon: IconListNumbers },
];
const SETTINGS: NavItem[] = [
  { to: '/settings/profile', key: 'profile', icon: IconId },
  { to: '/settings/bank-accounts', key: 'bankAccounts', icon: IconCreditCard },
  { to: '/settings/categories', key: 'categories', icon: IconCategory, label: 'transactionCategories:nav' },
  { to: '/settings/cloud', key: 'cloud', icon: IconCloud },
  { to: '/settings/backup', key: 'backup', icon: IconDatabaseExport, label: 'backup:nav' },
  { to: '/settings/general', key: 'settings', icon: IconWorld },
];

function useOnline() {
  return useSyncExternalStore(connectionStatus.subscribe, connectionStatus.get);
}

export function AppLayout() {
  const { t } = useTranslation();
  const [opened, { toggle, close }] = useDisclosure();
  const location = useLocation();
  const online = useOnline();
  const businessId = useActiveBusinessId();

  // The screen to come back to at the next start, per business.
  useEffect(() => {
    if (businessId !== null && location.pathname !== '/' && location.pathname !== '/setup')
      rememberScreen(businessId, location.pathname + location.search);
    close();
  }, [businessId, location.pathname, location.search, close]);

  const link = (item: NavItem) => (
    <NavLink
      key={item.to}
      component={Link}
      to={item.to}
      label={t(item.label ?? `nav.${item.key}`)}
      leftSection={<item.icon size={18} stroke={1.6} />}
      active={location.pathname === item.to || location.pathname.startsWith(item.to + '/')}
      data-testid={`nav-${item.key}`}
    />
  );

  return (
    <AppShell header={{ height: 56 }} navbar={{ width: 230, breakpoint: 'sm', collapsed: { mobile: !opened } }} padding="md">
      <AppShell.Header>
        <Group h="100%" px="md" justify="space-between" wrap="nowrap">
          <Group gap="sm" wrap="nowrap">
            <Burger opened={opened} onClick={toggle} hiddenFrom="sm" size="sm" aria-label="Menu" />
            <Title order={3} c="teal.8">
              {t('appName')}
            </Title>
          </Group>
          <BusinessSwitcher />
        </Group>
      </AppShell.Header>
      <AppShell.Navbar p="xs">
        <AppShell.Section grow component={ScrollArea}>
          {MAIN.map(link)}
          <Group gap={6} mt="lg" mb={4} px="sm">
            <IconSettings size={14} />
            <Text size="xs" fw={600} c="dimmed" tt="uppercase">
              {t('nav.settings')}
            </Text>
          </Group>
          {SETTINGS.map(link)}
        </AppShell.Section>
      </AppShell.Navbar>
      <AppShell.Main>
        {!online && (
          <Alert color="red" icon={<IconWifiOff size={18} />} mb="md" data-testid="connection-lost">
            {t('connectionLostBanner')}
          </Alert>
        )}
        <StartupWarning />
        <ProfileReminder />
        <Outlet />
      </AppShell.Main>
    </AppShell>
  );
}
