import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('@/common/helpers/notify', () => ({ notifyError: vi.fn(), notifySuccess: vi.fn() }));
vi.mock('@/i18n', () => ({ default: { t: (key: string, values?: { path?: string }) => `${key} ${values?.path ?? ''}` } }));

import type { DesktopFileAPI } from './desktop';
import { saveArchive, saveBlob } from './files';
import { notifySuccess } from './notify';

// Inside the desktop window the bridge saves; the page never falls back to a browser download.
function desktopWindow(): DesktopFileAPI {
  const api: DesktopFileAPI = {
    save_file_dialog: vi.fn(async () => '/home/ana/Downloads/a.xml'),
    save_pdf_dialog: vi.fn(async () => null),
    save_pdf_file: vi.fn(async () => true),
    save_zip_file: vi.fn(async () => true),
    open_url: vi.fn(async () => true),
  };
  vi.stubGlobal('window', { FileAPI: api, location: { origin: 'http://127.0.0.1:8000' } });
  return api;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.clearAllMocks();
});

describe('saving inside the desktop window', () => {
  it('sends a PDF to the PDF dialog and other files to the plain one, as bytes', async () => {
    const api = desktopWindow();
    await saveBlob(new Blob([new Uint8Array([37, 80, 68, 70])]), 'FACT-1.PDF');
    await saveBlob(new Blob(['<x/>']), 'FACT-1.xml');
    expect(api.save_pdf_dialog).toHaveBeenCalledWith('FACT-1.PDF', expect.any(ArrayBuffer));
    expect(new Uint8Array((api.save_pdf_dialog as ReturnType<typeof vi.fn>).mock.calls[0][1])).toEqual(
      new Uint8Array([37, 80, 68, 70]),
    );
    expect(api.save_file_dialog).toHaveBeenCalledWith('FACT-1.xml', expect.any(ArrayBuffer));
    // Only the saved file is announced; the cancelled PDF is not.
    expect(notifySuccess).toHaveBeenCalledTimes(1);
    expect(notifySuccess).toHaveBeenCalledWith('common:savedTo /home/ana/Downloads/a.xml');
  });

  it('lets the window fetch and write an archive itself', async () => {
    const api = desktopWindow();
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    await expect(saveArchive('/api/export/archive', { month: 11 }, 'arhiva.zip')).resolves.toBe(true);
    expect(api.save_zip_file).toHaveBeenCalledWith('arhiva.zip', '/api/export/archive', { month: 11 });
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});
