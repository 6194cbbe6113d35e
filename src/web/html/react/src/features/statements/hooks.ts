import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, uploadForm } from '@/api/client';
import { documentKeys } from '@/features/documents/hooks';
import type { ImportStatus, UploadResult } from './types';

export const statementKeys = {
  all: ['statement-imports'] as const,
  overview: (months: number) => ['statement-imports', 'overview', months] as const,
};

// The last `months` months, newest first, each with one status per active bank account.
export function useStatementImports(months: number) {
  return useQuery({
    queryKey: statementKeys.overview(months),
    queryFn: async () => {
      const body = await data(api.GET('/api/statement-imports', { params: { query: { months } } }));
      // The months are the object's keys, so the description cannot name them.
      const byMonth = (body?.imports_by_month ?? {}) as Record<string, ImportStatus[]>;
      return Object.entries(byMonth)
        .map(([month, statuses]) => ({ month, statuses }))
        .sort((a, b) => b.month.localeCompare(a.month));
    },
  });
}

export interface StatementUpload {
  iban: string;
  file: File;
  format: string;
  // Where an archive copy goes; the program takes a statement's month from its first row.
  month: string;
  onProgress: (fraction: number) => void;
}

export function useUploadStatement() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ iban, file, format, month, onProgress }: StatementUpload) => {
      const form = new FormData();
      form.append('file', file, file.name);
      const query = new URLSearchParams({ bank_account_iban: iban, document_format: format, month_year: month });
      return uploadForm<UploadResult>(`/api/statement-imports/upload?${query}`, form, onProgress);
    },
    // A failed upload may still have stored the file; the lists are asked again either way.
    onSettled: () => {
      void qc.invalidateQueries({ queryKey: statementKeys.all });
      void qc.invalidateQueries({ queryKey: documentKeys.all });
    },
    // Each file's outcome is shown beside it in the upload list.
    meta: { silent: true },
  });
}

// Removes the whole month of that account: its transactions, import records and documents.
export function useRemoveImport() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: (importId: number) =>
      data(api.DELETE('/api/statement-imports/{import_id}', { params: { path: { import_id: importId } } })),
    onSuccess: () => {
      void qc.invalidateQueries({ queryKey: statementKeys.all });
      void qc.invalidateQueries({ queryKey: documentKeys.all });
    },
  });
}
