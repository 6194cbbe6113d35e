import { Table } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { formatDate, formatDateTime, formatMoney } from '@/common/helpers/format';
import type { Transaction } from '../hooks';

// What the statement said about the transaction, as it was imported.
export function FieldsTable({ tx }: { tx: Transaction }) {
  const { t } = useTranslation('transactions');
  const rows: [string, string][] = [
    ['processing_date', formatDate(tx.processing_date)],
    ['amount', formatMoney(tx.amount, tx.currency)],
    ['transaction_type', tx.transaction_type],
    ['beneficiary_name', tx.beneficiary_name],
    ['beneficiary_address', tx.beneficiary_address],
    ['beneficiary_account', tx.beneficiary_account],
    ['beneficiary_bank', tx.beneficiary_bank],
    ['counterpart_cui', tx.counterpart_cui],
    ['transaction_details', tx.transaction_details],
    ['intermediate_balance', tx.intermediate_balance ? formatMoney(tx.intermediate_balance, tx.currency) : ''],
    ['account_number', tx.account_number],
    ['bank_account_iban', tx.bank_account_iban ?? ''],
    ['import_date', formatDateTime(tx.import_date)],
  ];
  return (
    <Table verticalSpacing={4} data-testid="detail-fields">
      <Table.Tbody>
        {rows
          .filter(([, value]) => value)
          .map(([key, value]) => (
            <Table.Tr key={key}>
              <Table.Td c="dimmed" w={190} style={{ verticalAlign: 'top' }}>
                {t(`fields.${key}`)}
              </Table.Td>
              <Table.Td style={{ whiteSpace: 'pre-wrap', wordBreak: 'break-word' }} data-testid={`field-${key}`}>
                {value}
              </Table.Td>
            </Table.Tr>
          ))}
      </Table.Tbody>
    </Table>
  );
}
