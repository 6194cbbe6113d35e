import { fetchBlob } from '@/api/client';
import { desktopFileAPI } from '@/common/helpers/desktop';
import { notifyError, notifySuccess } from '@/common/helpers/notify';
import i18n from '@/i18n';

// Saves bytes under the given name: in the desktop window through its save dialog, in a
// browser through the browser's downloads.
export async function saveBlob(blob: Blob, filename: string) {
  const desktop = desktopFileAPI();
  if (desktop) {
    const bytes = await blob.arrayBuffer();
    const saved = filename.toLowerCase().endsWith('.pdf')
      ? await desktop.save_pdf_dialog(filename, bytes)
      : await desktop.save_file_dialog(filename, bytes);
    if (saved) notifySuccess(i18n.t('common:savedTo', { path: saved }));
    return;
  }
  const href = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = href;
  a.download = filename;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(href), 60_000);
}

// Saves a document under its own name; a failed request is shown like any other failure.
export async function saveFile(url: string, filename: string) {
  try {
    await saveBlob(await fetchBlob(url), filename);
  } catch (e) {
    notifyError(e);
  }
}

// Shows a document in a new window. The window is opened during the click, before the bytes
// arrive, so that it is not taken for an unasked pop-up.
export async function viewFile(url: string) {
  // The desktop window shows no second window: the system's browser opens the file.
  const desktop = desktopFileAPI();
  if (desktop) {
    await desktop.open_url(new URL(url, window.location.origin).href);
    return;
  }
  const target = window.open('', '_blank');
  try {
    const href = URL.createObjectURL(await fetchBlob(url));
    if (target) target.location.href = href;
    else window.location.assign(href);
  } catch (e) {
    target?.close();
    notifyError(e);
  }
}

// Saves the archive a POST of `body` answers. The desktop window fetches and writes it itself,
// so that a large archive never passes through the page; false when it was not saved there.
export async function saveArchive(url: string, body: unknown, filename: string): Promise<boolean> {
  const desktop = desktopFileAPI();
  if (desktop) return desktop.save_zip_file(filename, url, body);
  const blob = await fetchBlob(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  await saveBlob(blob, filename);
  return true;
}
