import { useQuery } from '@tanstack/react-query';
import { api, data } from '@/api/client';
import type { MonthRef } from '@/common/helpers/months';

export const dashboardKeys = { stats: (m: MonthRef) => ['dashboard', 'stats', m.year, m.month] as const };

export function useDashboardStats(month: MonthRef) {
  return useQuery({
    queryKey: dashboardKeys.stats(month),
    queryFn: () =>
      data(api.GET('/api/dashboard/stats', { params: { query: { month: month.month, year: month.year } } })),
  });
}

export type DashboardStats = NonNullable<ReturnType<typeof useDashboardStats>['data']>;
export type TopEntity = DashboardStats['top_clients'][number];
export type OverdueInvoice = DashboardStats['efactura_overdue_invoices'][number];
