import type { paths } from '@/api/schema';

type Json<T> = T extends { responses: { 200: { content: { 'application/json': infer B } } } } ? B : never;

// One account's month as the overview and the status query answer it, with its document slots.
export type ImportStatus = Json<paths['/api/statement-imports/status']['get']>;
export type SlotStatus = ImportStatus['slots'][number];
// An imported statement or an archived copy; the keys present tell which.
export type UploadResult = Json<paths['/api/statement-imports/upload']['post']>;
