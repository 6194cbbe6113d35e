import type { useClientInvoices, useInvoice } from './hooks';

export type Invoice = NonNullable<ReturnType<typeof useInvoice>['data']>;
export type InvoiceLine = Invoice['items'][number];
export type ClientInvoice = NonNullable<ReturnType<typeof useClientInvoices>['data']>[number];
