// What the program answered when a request failed, in the shape the screens show.

export interface ValidationIssue {
  type: string;
  loc: (string | number)[];
  msg: string;
  input?: unknown;
}

export class ApiError extends Error {
  readonly status: number;
  // A text for 400/404/409/500 answers; the list of issues for 422.
  readonly detail: string | ValidationIssue[];

  constructor(status: number, detail: string | ValidationIssue[]) {
    super(typeof detail === 'string' ? detail : detail.map((i) => i.msg).join('; '));
    this.name = 'ApiError';
    this.status = status;
    this.detail = detail;
  }

  get issues(): ValidationIssue[] {
    return Array.isArray(this.detail) ? this.detail : [];
  }
}

// The program could not be reached at all (stopped, or the connection dropped).
export class ConnectionLostError extends Error {
  constructor() {
    super('connection-lost');
    this.name = 'ConnectionLostError';
  }
}

export async function errorFromResponse(response: Response): Promise<ApiError> {
  const text = await response.text().catch(() => '');
  let detail: string | ValidationIssue[] = text || response.statusText || `HTTP ${response.status}`;
  try {
    const parsed = JSON.parse(text) as { detail?: unknown };
    if (typeof parsed.detail === 'string') detail = parsed.detail;
    else if (Array.isArray(parsed.detail)) detail = parsed.detail as ValidationIssue[];
    else if (parsed.detail !== undefined) detail = JSON.stringify(parsed.detail);
  } catch {
    // Not JSON: plain-text 500 answers keep their text.
  }
  return new ApiError(response.status, detail);
}
