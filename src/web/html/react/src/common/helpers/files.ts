import { fetchBlob } from '@/api/client';
import { notifyError } from '@/common/helpers/notify';

// Hands bytes to the browser's downloads under the given name.
export function saveBlob(blob: Blob, filename: string) {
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
    saveBlob(await fetchBlob(url), filename);
  } catch (e) {
    notifyError(e);
  }
}

// Shows a document in a new window. The window is opened during the click, before the bytes
// arrive, so that it is not taken for an unasked pop-up.
export async function viewFile(url: string) {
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
