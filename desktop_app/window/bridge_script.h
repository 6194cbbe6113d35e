#pragma once

namespace quorvel::desktop {

// Injected into the front end's page before its own scripts: `window.FileAPI` with the five
// operations, each answering a promise of its JSON result. Calls travel as JSON text to the
// "quorvel" message handler; the answer comes back as JSON text too.
inline constexpr const char* kBridgeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorvel;
  if (!handler) return;
  const call = (op, args) => handler.postMessage(JSON.stringify({ op, args })).then((text) => JSON.parse(text));
  const bytes = (data) => Array.from(data instanceof ArrayBuffer ? new Uint8Array(data) : data);
  const api = Object.freeze({
    save_file_dialog: (filename, data) => call('save_file_dialog', { filename, data: bytes(data) }),
    save_pdf_dialog: (filename, data) => call('save_pdf_dialog', { filename, data: bytes(data) }),
    save_pdf_file: (filename, pdf_url) => call('save_pdf_file', { filename, pdf_url }),
    save_zip_file: (filename, zip_url, archive_data) => call('save_zip_file', { filename, zip_url, archive_data }),
    open_url: (url) => call('open_url', { url }),
  });
  Object.defineProperty(window, 'FileAPI', { value: api, enumerable: true });
  window.dispatchEvent(new Event('fileapiready'));
})();)JS";

}  // namespace quorvel::desktop
