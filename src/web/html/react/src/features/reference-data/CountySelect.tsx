import { Select, type SelectProps } from '@mantine/core';
import { useCounties } from './hooks';
import { countyOptions } from './lookup';

type Props = Omit<SelectProps, 'data' | 'value' | 'onChange'> & {
  value: string;
  onChange: (value: string) => void;
};

// The Romanian counties by their written names; a county stored in other words stays selectable.
export function CountySelect({ value, onChange, ...rest }: Props) {
  const counties = useCounties();
  const displays = counties.data?.counties.map((c) => c.display) ?? [];
  return (
    <Select
      searchable
      clearable
      data={countyOptions(displays, value ?? '')}
      value={value ? value.trim() : null}
      onChange={(v) => onChange(v ?? '')}
      nothingFoundMessage="—"
      {...rest}
    />
  );
}
