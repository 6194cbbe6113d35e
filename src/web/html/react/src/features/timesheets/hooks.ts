import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data } from '@/api/client';

export const timesheetKeys = {
  all: ['timesheets'] as const,
  month: (year: number, month: number) => ['timesheets', 'month', year, month] as const,
};

// Every entry of a month, with the month's totals.
export function useTimesheetMonth(year: number, month: number) {
  return useQuery({
    queryKey: timesheetKeys.month(year, month),
    queryFn: () => data(api.GET('/api/timesheets/month/{year}/{month}', { params: { path: { year, month } } })),
  });
}

export type TimesheetMonth = NonNullable<ReturnType<typeof useTimesheetMonth>['data']>;
export type TimesheetEntry = TimesheetMonth['entries'][number];

export interface DayHours {
  clientId: number;
  projectId: number | null;
  workDate: string;
  hours: number | null; // null: the day is cleared
  previous: TimesheetEntry | null; // the day's entry as it stands
}

// Entries are never edited: new hours replace the day's entry, and clearing deletes it.
export function useSetDayHours() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: async ({ clientId, projectId, workDate, hours, previous }: DayHours) => {
      if (previous)
        await data(api.DELETE('/api/timesheets/{entry_id}', { params: { path: { entry_id: previous.id } } }));
      if (hours === null) return null;
      return data(
        api.POST('/api/timesheets', {
          body: { client_id: clientId, project_id: projectId, work_date: workDate, hours, notes: previous?.notes ?? null },
        }),
      );
    },
    onSettled: () => qc.invalidateQueries({ queryKey: timesheetKeys.all }),
  });
}

export function timesheetViewUrl(clientId: number, year: number, month: number): string {
  return `/api/timesheets/view/${clientId}/${year}/${month}`;
}

// Draws the client's month once; later requests answer the kept document.
export function useGenerateTimesheet() {
  return useMutation({
    mutationFn: ({ clientId, year, month }: { clientId: number; year: number; month: number }) =>
      data(
        api.POST('/api/timesheets/generate/{client_id}/{year}/{month}', {
          params: { path: { client_id: clientId, year, month }, query: { format: 'pdf' } },
        }),
      ),
  });
}
