import { DateInput, type DateInputProps } from '@mantine/dates';
import { useTranslation } from 'react-i18next';
import { fromIsoDay, parseDate, toIsoDay } from '@/common/helpers/parse';

type Props = Omit<DateInputProps, 'value' | 'onChange'> & {
  value: string | null; // "YYYY-MM-DD" or null
  onChange: (value: string | null) => void;
};

// A day typed as 15.12.2026 (or picked), held as the program's "YYYY-MM-DD".
export function DateField({ value, onChange, ...rest }: Props) {
  const { t } = useTranslation();
  return (
    <DateInput
      valueFormat="DD.MM.YYYY"
      placeholder={t('dateFormatHint')}
      clearable
      dateParser={(text) => fromIsoDay(parseDate(text)) ?? null}
      value={fromIsoDay(value)}
      onChange={(d) => onChange(d && !Number.isNaN(d.getTime()) ? toIsoDay(d) : null)}
      {...rest}
    />
  );
}
