import { Divider, Drawer, Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { QueryState } from '@/common/components/QueryState';
import { formatDate, formatMoney } from '@/common/helpers/format';
import type { TransactionCategory } from '@/features/transaction-categories/hooks';
import { useTransaction } from '../hooks';
import { CategoryField } from './CategoryField';
import { DocumentsSection } from './DocumentsSection';
import { FieldsTable } from './FieldsTable';
import { InvoiceLinksSection } from './InvoiceLinksSection';
import { NotesField } from './NotesField';
import { TagsField } from './TagsField';

function Section({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <div>
      <Title order={5} mb={6}>
        {title}
      </Title>
      {children}
    </div>
  );
}

// Everything about one transaction, and what the user hangs on it.
export function TransactionDrawer({ id, categories, onClose }: { id: number; categories: TransactionCategory[]; onClose: () => void }) {
  const { t } = useTranslation('transactions');
  const query = useTransaction(id);
  return (
    <Drawer opened onClose={onClose} position="right" size="xl" title={t('detail.title')} data-testid="transaction-drawer">
      <QueryState query={query}>
        {(tx) => (
          <Stack gap="md">
            <div>
              <Text size="xl" fw={700} c={tx.amount < 0 ? 'red.8' : 'teal.8'} data-testid="detail-amount">
                {formatMoney(tx.amount, tx.currency)}
              </Text>
              <Text size="sm" c="dimmed">
                {formatDate(tx.processing_date)} · {tx.beneficiary_name || tx.transaction_type}
              </Text>
            </div>
            <Section title={t('detail.category')}>
              <CategoryField id={tx.id} value={tx.category_id ?? null} categories={categories} />
            </Section>
            <Section title={t('detail.tags')}>
              <TagsField id={tx.id} tags={tx.tags} />
            </Section>
            <Section title={t('detail.notes')}>
              <NotesField key={tx.id} id={tx.id} notes={tx.notes} />
            </Section>
            <Section title={t('detail.documents')}>
              <DocumentsSection id={tx.id} />
            </Section>
            <Section title={t('detail.invoices')}>
              <InvoiceLinksSection tx={tx} />
            </Section>
            <Divider />
            <Section title={t('detail.fields')}>
              <FieldsTable tx={tx} />
            </Section>
          </Stack>
        )}
      </QueryState>
    </Drawer>
  );
}
