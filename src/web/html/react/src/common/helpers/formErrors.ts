import type { ValidationIssue } from '@/api/errors';

// 422 issues to form field paths: ["body", "items", 0, "quantity"] -> "items.0.quantity".
// Issues about the whole body or outside the body go to `rest`.
export function mapIssuesToFields(
  issues: ValidationIssue[],
  root = 'body',
): { fields: Record<string, string>; rest: ValidationIssue[] } {
  const fields: Record<string, string> = {};
  const rest: ValidationIssue[] = [];
  for (const issue of issues) {
    const loc = Array.isArray(issue.loc) ? issue.loc : [];
    if (loc[0] !== root || loc.length < 2 || typeof loc[1] !== 'string') {
      rest.push(issue);
      continue;
    }
    const path = loc.slice(1).join('.');
    if (!(path in fields)) fields[path] = issue.msg;
  }
  return { fields, rest };
}
