// The native window's file operations. They exist only when the page runs inside the desktop
// window; in a browser the browser's own downloads are used instead.
export interface DesktopFileAPI {
  save_file_dialog(filename: string, data: ArrayBuffer | number[]): Promise<string | null>;
  save_pdf_dialog(filename: string, data: ArrayBuffer | number[]): Promise<string | null>;
  save_pdf_file(filename: string, pdfUrl: string): Promise<boolean>;
  save_zip_file(filename: string, zipUrl: string, archiveData: unknown): Promise<boolean>;
  open_url(url: string): Promise<boolean>;
}

declare global {
  interface Window {
    FileAPI?: DesktopFileAPI;
  }
}

export function desktopFileAPI(): DesktopFileAPI | undefined {
  return typeof window !== 'undefined' ? window.FileAPI : undefined;
}
