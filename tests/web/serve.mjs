// A static file server for the web build, on this machine's loopback only.
//   node tests/web/serve.mjs [DIR] [PORT]   (defaults: build/web/www, 8080)
// Each file goes out as its brotli or gzip copy (FILE.br, FILE.gz beside it) when the browser
// accepts that encoding, else as it is. The page, its worker and manifest are asked for again on
// every visit; the game's files carry their version in their names and are kept for a year.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};
const packed = [['br', '.br'], ['gzip', '.gz']];

function fileSize(path) {
  try { const st = statSync(path); return st.isFile() ? st.size : -1; } catch { return -1; }
}

/// The encodings ACCEPT (an Accept-Encoding header) allows, "identity" aside.
export function acceptedEncodings(accept) {
  const allowed = new Set();
  for (const part of String(accept || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) allowed.add(name);
  }
  return allowed;
}

/// Serves ROOT on 127.0.0.1:PORT (0 picks a free port); resolves to the listening server.
/// For tests: server.requests counts the requests answered by path and server.encodings keeps the
/// encoding each path last went out in; server.bytesSent() is every byte written to the sockets
/// so far (headers too); server.setRoot(DIR) serves another folder from then on (a new version
/// deployed); server.closeAll() cuts every connection and stops listening (the network gone).
export function serve(root, port = 0) {
  let base = resolve(root);
  const requests = new Map();
  const encodings = new Map();
  const server = createServer((req, res) => {
    let path;
    try { path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname); }
    catch { res.writeHead(400).end(); return; }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    // Nothing outside the build folder is ever served, nor the compressed copies by their own names.
    if (file !== base && !file.startsWith(base + sep)) { res.writeHead(403).end(); return; }
    const size = fileSize(file);
    if (size < 0 || /\.(br|gz)$/.test(file)) { res.writeHead(404).end(); return; }
    requests.set(path, (requests.get(path) || 0) + 1);
    const name = basename(file);
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': /^orvantis\.[0-9a-f]+\./.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    let body = file, length = size;
    const accepted = acceptedEncodings(req.headers['accept-encoding']);
    for (const [encoding, suffix] of packed) {
      const packedSize = fileSize(file + suffix);
      if (accepted.has(encoding) && packedSize >= 0) {
        body = file + suffix;
        length = packedSize;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    headers['Content-Length'] = length;
    encodings.set(path, headers['Content-Encoding'] || 'identity');
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    createReadStream(body).pipe(res);
  });
  server.requests = requests;
  server.encodings = encodings;
  server.setRoot = (dir) => { base = resolve(dir); };
  let sent = 0;
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => { sent += socket.bytesWritten; sockets.delete(socket); });
  });
  server.bytesSent = () => [...sockets].reduce((n, s) => n + s.bytesWritten, sent);
  server.closeAll = () => new Promise((done) => {
    server.close(() => done());
    for (const s of sockets) s.destroy();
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
