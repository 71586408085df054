// A static file server for the web build, on this machine's loopback only.
//   node tests/web/serve.mjs [DIR] [PORT]   (defaults: build/web/www, 8080)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

/// Serves ROOT on 127.0.0.1:PORT (0 picks a free port); resolves to the listening server.
export function serve(root, port = 0) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    // Nothing outside the build folder is ever served.
    if (file !== base && !file.startsWith(base + sep)) { res.writeHead(403).end(); return; }
    let size;
    try { const st = statSync(file); if (!st.isFile()) throw new Error('not a file'); size = st.size; }
    catch { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                         'Content-Length': size, 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const root = process.argv[2] || join(here, '..', '..', 'build', 'web', 'www');
  const server = await serve(root, Number(process.argv[3] || 8080));
  console.log(`Orvantis: http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
