// Indents an XML text for reading: one tag per line, two spaces per level, an element holding only
// text kept on one line. Works on the text itself (no parser), so nothing is re-escaped or lost;
// a text that does not look like XML comes back as it was.
const TOKEN = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|<!(?:"[^"]*"|'[^']*'|[^'">])*>|<\/?(?:"[^"]*"|'[^']*'|[^'">])*>|[^<]+/g;

export function prettyXml(text: string): string {
  const tokens = text.match(TOKEN);
  if (!tokens || !text.trimStart().startsWith('<')) return text;
  const lines: string[] = [];
  let depth = 0;
  const pad = () => '  '.repeat(Math.max(depth, 0));
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    if (!token.startsWith('<')) {
      if (token.trim()) lines.push(pad() + token.trim());
      continue;
    }
    if (token.startsWith('</')) {
      depth -= 1;
      lines.push(pad() + token);
    } else if (token.startsWith('<?') || token.startsWith('<!') || token.endsWith('/>')) {
      lines.push(pad() + token);
    } else {
      // <a>text</a> stays on one line.
      const next = tokens[i + 1];
      const after = tokens[i + 2];
      if (next !== undefined && !next.startsWith('<') && after?.startsWith('</')) {
        lines.push(pad() + token + next.trim() + after);
        i += 2;
      } else if (next?.startsWith('</')) {
        lines.push(pad() + token + next);
        i += 1;
      } else {
        lines.push(pad() + token);
        depth += 1;
      }
    }
  }
  return lines.join('\n');
}
