import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { api, data, uploadForm } from '@/api/client';
import type { paths } from '@/api/schema';

export const backupKeys = { status: ['backup', 'status'] as const };

// The address the browser posts to for the archive: it saves the answer as a file itself, so
// even a backup of gigabytes never sits in the page's memory.
export const BACKUP_EXPORT_URL = '/api/backup/export';

export function useBackupStatus(poll: boolean) {
  return useQuery({
    queryKey: backupKeys.status,
    queryFn: () => data(api.GET('/api/backup/status')),
    // While a download the page cannot follow is under way, look for its recorded time.
    refetchInterval: poll ? 2000 : false,
  });
}

export type RestoreResult = paths['/api/backup/restore']['post']['responses'][200]['content']['application/json'];

// Everything the program answers may differ after a restore: the whole cache goes.
export function useRestoreBackup() {
  const qc = useQueryClient();
  return useMutation({
    mutationFn: ({ file, onProgress }: { file: File; onProgress: (fraction: number) => void }) => {
      const form = new FormData();
      form.append('file', file);
      return uploadForm<RestoreResult>('/api/backup/restore', form, onProgress);
    },
    onSuccess: async () => {
      qc.removeQueries();
      await qc.invalidateQueries();
    },
  });
}
