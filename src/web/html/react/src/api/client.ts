import createClient, { type Middleware } from 'openapi-fetch';
import type { paths } from './schema';
import { ConnectionLostError, errorFromResponse } from './errors';
import { connectionStatus } from './connection';

// Every failed answer becomes an ApiError, and a request that never reached the program a
// ConnectionLostError, so screens and hooks see one kind of failure.
const throwOnError: Middleware = {
  async onResponse({ response }) {
    connectionStatus.set(true);
    if (!response.ok) throw await errorFromResponse(response);
    return undefined;
  },
};

async function fetchOrLost(input: Request): Promise<Response> {
  try {
    return await fetch(input);
  } catch (e) {
    if (e instanceof DOMException && e.name === 'AbortError') throw e;
    connectionStatus.set(false);
    throw new ConnectionLostError();
  }
}

export const api = createClient<paths>({ baseUrl: '', fetch: fetchOrLost });
api.use(throwOnError);

// Unwraps an openapi-fetch answer whose failures already threw.
export async function data<T>(promise: Promise<{ data?: T }>): Promise<T> {
  const result = await promise;
  return result.data as T;
}

// Uploads with progress: fetch cannot report upload progress, XMLHttpRequest can.
export function uploadForm<T>(url: string, form: FormData, onProgress?: (fraction: number) => void): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('POST', url);
    xhr.upload.onprogress = (e) => {
      if (e.lengthComputable && onProgress) onProgress(e.loaded / e.total);
    };
    xhr.onerror = () => {
      connectionStatus.set(false);
      reject(new ConnectionLostError());
    };
    xhr.onload = () => {
      connectionStatus.set(true);
      const response = new Response(xhr.responseText, { status: xhr.status, statusText: xhr.statusText });
      if (xhr.status >= 200 && xhr.status < 300) {
        resolve((xhr.responseText ? JSON.parse(xhr.responseText) : undefined) as T);
      } else {
        errorFromResponse(response).then(reject, reject);
      }
    };
    xhr.send(form);
  });
}

// Plain requests for endpoints that answer files.
export async function fetchBlob(url: string, init?: RequestInit): Promise<Blob> {
  let response: Response;
  try {
    response = await fetch(url, init);
  } catch {
    connectionStatus.set(false);
    throw new ConnectionLostError();
  }
  connectionStatus.set(true);
  if (!response.ok) throw await errorFromResponse(response);
  return response.blob();
}
