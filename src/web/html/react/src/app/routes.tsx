import { lazy, Suspense, type ComponentType } from 'react';
import { Center, Loader } from '@mantine/core';
import { createHashRouter, Navigate } from 'react-router-dom';
import { AppLayout } from './layout/AppLayout';
import { StartRedirect } from './StartRedirect';
import { NotFoundPage } from './NotFoundPage';

// Each screen is its own chunk, loaded when first opened.
function page(load: () => Promise<{ default: ComponentType }>) {
  const Page = lazy(load);
  return (
    <Suspense
      fallback={
        <Center py="xl">
          <Loader />
        </Center>
      }
    >
      <Page />
    </Suspense>
  );
}

// Hash routes: the program serves the page only at "/", and deep links still work.
export const router = createHashRouter([
  {
    path: '/',
    element: <AppLayout />,
    children: [
      { index: true, element: <StartRedirect /> },
      { path: 'dashboard', element: page(() => import('@/features/dashboard/pages/DashboardPage')) },
      { path: 'archive', element: page(() => import('@/features/archive/pages/ArchivePage')) },
      { path: 'sign', element: page(() => import('@/features/signer/pages/SignPdfPage')) },
      { path: 'setup', element: page(() => import('@/features/business-profile/pages/SetupPage')) },
      { path: 'settings', element: <Navigate to="/settings/profile" replace /> },
      { path: 'settings/profile', element: page(() => import('@/features/business-profile/pages/ProfilePage')) },
      { path: 'settings/bank-accounts', element: page(() => import('@/features/bank-accounts/pages/BankAccountsPage')) },
      {
        path: 'settings/categories',
        element: page(() => import('@/features/transaction-categories/pages/TransactionCategoriesPage')),
      },
      { path: 'efactura', element: page(() => import('@/features/efactura/pages/EFacturaInboxPage')) },
      { path: 'settings/cloud', element: page(() => import('@/features/cloud-account/pages/CloudAccountPage')) },
      { path: 'settings/backup', element: page(() => import('@/features/backup/pages/BackupPage')) },
      { path: 'settings/general', element: page(() => import('@/features/settings/pages/GeneralSettingsPage')) },
      { path: 'series', element: page(() => import('@/features/invoice-series/pages/SeriesPage')) },
      // External invoices are listed with all the others now.
      { path: 'external-invoices', element: <Navigate to="/invoices?source=EXTERNAL" replace /> },
      { path: 'clients', element: page(() => import('@/features/clients/pages/ClientsPage')) },
      { path: 'clients/:clientId/*', element: page(() => import('@/features/clients/pages/ClientPage')) },
      { path: 'invoices', element: page(() => import('@/features/invoices/pages/InvoicesPage')) },
      { path: 'invoices/new', element: page(() => import('@/features/invoices/pages/InvoiceEditorPage')) },
      { path: 'invoices/:invoiceId', element: page(() => import('@/features/invoices/pages/InvoicePage')) },
      { path: 'invoices/:invoiceId/edit', element: page(() => import('@/features/invoices/pages/InvoiceEditorPage')) },
      { path: 'documents', element: page(() => import('@/features/documents/pages/DocumentsPage')) },
      { path: 'bank', element: page(() => import('@/features/statements/pages/BankPage')) },
      { path: 'bank/transactions', element: page(() => import('@/features/transactions/pages/TransactionsPage')) },
      { path: 'reports/expenses', element: page(() => import('@/features/transactions/pages/ExpenseReportPage')) },
      { path: 'timesheets', element: page(() => import('@/features/timesheets/pages/TimesheetsPage')) },
      { path: '*', element: <NotFoundPage /> },
    ],
  },
]);
