// A static file server for the page's tests: serves a folder on 127.0.0.1
// at a free port, with the types a browser needs for modules and
// WebAssembly. Run alone, it serves build-web/ until stopped:
//   node tests/web/serve.mjs [folder] [port]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.dat': 'application/octet-stream',
  '.EER': 'application/octet-stream',
};

// Resolves with {url, close()} once the server listens. `held` maps a
// path ('/page.js') to the milliseconds its answer is held back, to
// 'missing' for a 404, or to {ms, missing: true} for a 404 that comes late:
// a page whose files come late or not at all, seen the same way from the
// page and from its workers.
export function serve(folder, port = 0, { held = {} } = {}) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const hold = held[path];
    const ms = typeof hold === 'number' ? hold : (hold?.ms ?? 0);
    if (ms > 0) await new Promise((wait) => setTimeout(wait, ms));
    if (hold === 'missing' || hold?.missing) {
      response.writeHead(404).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: actual } = server.address();
      resolvePromise({
        url: `http://127.0.0.1:${actual}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const folder = process.argv[2] ?? join(here, '..', '..', 'build-web');
  const { url } = await serve(folder, Number(process.argv[3] ?? 8000));
  console.log(`serving ${folder} at ${url}`);
}
