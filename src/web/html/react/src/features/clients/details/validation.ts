import type { TFunction } from 'i18next';
import { parseAmount } from '@/common/helpers/parse';
import { type ClientFormValues, customFieldProblems } from './clientForm';

// What can be told before asking the program; anything else it refuses comes back beside its field.
export function clientValidation(t: TFunction) {
  return (values: ClientFormValues): Record<string, string> => {
    const errors: Record<string, string> = {};
    if (!values.name.trim()) errors.name = t('common:requiredField');
    if (!values.address.trim()) errors.address = t('common:requiredField');
    if (values.email.trim() && !/^\S+@\S+\.\S+$/.test(values.email.trim())) errors.email = t('clients:invalidEmail');
    if (values.hourly_rate.trim()) {
      const rate = parseAmount(values.hourly_rate);
      if (rate === null) errors.hourly_rate = t('common:invalidAmount');
      else if (rate < 0) errors.hourly_rate = t('clients:notNegative');
    }
    const days = values.payment_due_days;
    if (typeof days === 'number' && days < 0) errors.payment_due_days = t('clients:notNegative');
    for (const [path, problem] of Object.entries(customFieldProblems(values.custom_fields)))
      errors[path] = t(`clients:custom.${problem}`);
    return errors;
  };
}
