// A plain HTTP server on a free loopback port standing in for an outside service; closed when the
// test file ends. Answers with `handler(req, res, url)`.
import { after } from 'node:test';
import { createServer } from 'node:http';

export async function startStandIn(handler) {
  const server = createServer((req, res) => handler(req, res, new URL(req.url, 'http://127.0.0.1')));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  after(() => new Promise((resolve) => server.close(resolve)));
  return `http://127.0.0.1:${server.address().port}`;
}
