import { SegmentedControl, Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '@/common/components/PageHeader';
import { LANGUAGES, type Language, setLanguage } from '@/i18n';

export default function GeneralSettingsPage() {
  const { t, i18n } = useTranslation();
  return (
    <>
      <PageHeader title={t('nav.settings')} />
      <Stack gap={4}>
        <Text fw={500}>{t('language')}</Text>
        <SegmentedControl
          w={260}
          value={i18n.language}
          onChange={(v) => setLanguage(v as Language)}
          data={LANGUAGES.map((l) => ({ value: l, label: t(`languages.${l}`) }))}
          data-testid="language-switch"
        />
      </Stack>
    </>
  );
}
