import { Button } from '@mantine/core';
import { useMutation } from '@tanstack/react-query';
import { IconBuildingBank } from '@tabler/icons-react';
import { useTranslation } from 'react-i18next';
import { ApiError } from '@/api/errors';
import { notifyError } from '@/common/helpers/notify';
import { notifications } from '@mantine/notifications';
import { isLookupCandidate, registerCode } from './lookup';
import { type KnownCompany, lookUpCompany } from './hooks';

interface Props {
  cui: string; // as typed
  onFound: (company: KnownCompany) => void;
  testId: string;
}

// Offers to fill the company's name and trade register number from the public register once a
// fiscal code is typed. The program caches answers, so asking twice costs nothing.
export function CompanyLookupButton({ cui, onFound, testId }: Props) {
  const { t } = useTranslation('referenceData');
  const lookup = useMutation({
    mutationFn: (code: string) => lookUpCompany(code),
    meta: { silent: true },
    onSuccess: (company) => {
      onFound(company);
      notifications.show({ color: 'teal', message: t('companyFilled', { name: company.name }), autoClose: 3000 });
    },
    onError: (e) => {
      if (e instanceof ApiError && e.status === 404)
        notifications.show({ color: 'yellow', message: t('companyNotFound', { cui: registerCode(cui) }), autoClose: 6000 });
      else notifyError(e);
    },
  });
  if (!isLookupCandidate(cui)) return null;
  return (
    <Button
      variant="light"
      size="xs"
      leftSection={<IconBuildingBank size={14} />}
      style={{ alignSelf: 'flex-start' }}
      loading={lookup.isPending}
      onClick={() => lookup.mutate(registerCode(cui))}
      data-testid={testId}
    >
      {t('fillFromRegister')}
    </Button>
  );
}
