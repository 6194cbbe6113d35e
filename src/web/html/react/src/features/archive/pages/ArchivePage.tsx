import { Button, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconFileZip } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { MonthSwitcher } from '@/common/components/MonthSwitcher';
import { PageHeader } from '@/common/components/PageHeader';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatMoney } from '@/common/helpers/format';
import { currentMonth, type MonthRef, shiftMonth } from '@/common/helpers/months';
import { notifyNotice, notifySuccess } from '@/common/helpers/notify';
import { usePersistentState } from '@/common/hooks/usePersistentState';
import { ChoiceList } from '../components/ChoiceList';
import { MonthStatements } from '../components/MonthStatements';
import { useExportArchive, useMonthInvoices, useMonthTransactionsWithFiles } from '../hooks';

// One month's papers for the accountant in one ZIP: the statements, the invoices chosen (a
// folder each) and the files of the transactions chosen.
export default function ArchivePage() {
  const { t } = useTranslation('archive');
  const [month, setMonth] = usePersistentState<MonthRef>('archive.month', shiftMonth(currentMonth(), -1));
  const invoices = useMonthInvoices(month);
  const transactions = useMonthTransactionsWithFiles(month);
  const [chosenInvoices, setChosenInvoices] = useState<Set<string>>(new Set());
  const [chosenTransactions, setChosenTransactions] = useState<Set<string>>(new Set());
  const exportArchive = useExportArchive();

  // Everything is in until the user leaves something out.
  useEffect(() => setChosenInvoices(new Set((invoices.data ?? []).map((i) => i.invoice_number))), [invoices.data]);
  useEffect(() => setChosenTransactions(new Set((transactions.data ?? []).map((tx) => String(tx.id)))), [transactions.data]);

  const download = () =>
    exportArchive.mutate(
      {
        month,
        invoiceNumbers: [...chosenInvoices],
        transactions: (transactions.data ?? [])
          .filter((tx) => chosenTransactions.has(String(tx.id)))
          .map((tx) => ({ id: tx.id, documentIds: tx.document_ids })),
      },
      { onSuccess: ({ saved }) => (saved ? notifySuccess(t('done')) : notifyNotice(t('notSaved'))) },
    );

  return (
    <>
      <PageHeader title={t('title')}>
        <MonthSwitcher value={month} onChange={setMonth} />
        <Button leftSection={<IconFileZip size={18} />} onClick={download} loading={exportArchive.isPending} data-testid="archive-download">
          {t('download')}
        </Button>
      </PageHeader>
      <Text c="dimmed" mb="md">
        {t('intro')}
      </Text>
      <Stack gap="lg">
        <MonthStatements month={month} />
        <SimpleGrid cols={{ base: 1, md: 2 }}>
          <QueryState query={invoices}>
            {(rows) => (
              <ChoiceList
                title={t('invoices.title')}
                all={t('all')}
                empty={t('invoices.none')}
                testId="archive-invoices"
                chosen={chosenInvoices}
                onChange={setChosenInvoices}
                choices={[...new Map(rows.map((r) => [r.invoice_number, r])).values()].map((r) => ({
                  key: r.invoice_number,
                  label: r.invoice_number,
                  detail: `${r.counterpart_name} · ${formatDate(r.issue_date)}`,
                }))}
              />
            )}
          </QueryState>
          <QueryState query={transactions}>
            {(rows) => (
              <ChoiceList
                title={t('transactions.title')}
                all={t('all')}
                empty={t('transactions.none')}
                testId="archive-transactions"
                chosen={chosenTransactions}
                onChange={setChosenTransactions}
                choices={rows.map((tx) => ({
                  key: String(tx.id),
                  label: `${formatDate(tx.processing_date)} · ${tx.beneficiary_name || tx.transaction_details}`,
                  detail: `${formatMoney(tx.amount, tx.currency)} · ${t('transactions.files', { count: tx.document_ids.length })}`,
                }))}
              />
            )}
          </QueryState>
        </SimpleGrid>
      </Stack>
    </>
  );
}
