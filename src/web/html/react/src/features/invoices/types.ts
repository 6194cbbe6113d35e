import type { useClientInvoices, useEFacturaStatus, useInvoice } from './hooks';

export type Invoice = NonNullable<ReturnType<typeof useInvoice>['data']>;
export type InvoiceLine = Invoice['items'][number];
export type ClientInvoice = NonNullable<ReturnType<typeof useClientInvoices>['data']>[number];
export type EFacturaStatus = NonNullable<ReturnType<typeof useEFacturaStatus>['data']>;
