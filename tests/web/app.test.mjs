// The web build as an app on a phone: what goes over the wire on a first and a second visit,
// home from the offline copy, level 1 flown with the network gone, a new version taking over
// the offline copy whole (and a broken one leaving the old whole), installability and full
// screen, and an ad account that is the deployment's, never the download's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import {
  baseOf, consentAccept, desktopRecord, drive, freshPage, home, offlineCopyReady, openGame, packageOf, replay, repo,
  skipReason, start, traceLines, waitActive, webBuild,
} from './browser.mjs';
import { serve } from './serve.mjs';

const skip = skipReason();
const phone = { width: 2340, height: 1080 };
const firstVisitLimit = 4_000_000;
// A second visit asks the network only whether the worker changed and for the deployment's
// ads.json (absent here).
const secondVisitLimit = 20_000;
let session, scratch;

before(async () => {
  if (skip) return;
  session = await start();
  scratch = mkdtempSync(join(tmpdir(), 'orvantis-app-'));
});
after(async () => {
  if (session) await session.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

function get(base, path, acceptEncoding) {
  return new Promise((done, fail) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    request(base + path, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

function decode(body, encoding) {
  if (encoding === 'br') return brotliDecompressSync(body);
  if (encoding === 'gzip') return gunzipSync(body);
  return body;
}

const wasmName = () => readdirSync(webBuild).find((f) => /^orvantis\.[0-9a-f]+\.wasm$/.test(f));

test('the server sends each file precompressed as the browser accepts', { skip }, async () => {
  const wasm = wasmName();
  const cases = [
    { accept: 'gzip, deflate, br', path: wasm, encoding: 'br' },
    { accept: 'gzip, deflate', path: wasm, encoding: 'gzip' },
    { accept: 'br;q=0, gzip', path: wasm, encoding: 'gzip' },
    { accept: undefined, path: wasm, encoding: undefined },
    { accept: 'identity', path: '', encoding: undefined },
    { accept: 'br', path: '', encoding: 'br' },
    // Pictures are compressed already: never a second time.
    { accept: 'gzip, br', path: 'icon-192.png', encoding: undefined },
  ];
  for (const c of cases) {
    const res = await get(session.base, c.path, c.accept);
    assert.equal(res.status, 200, c.path);
    assert.equal(res.headers['content-encoding'], c.encoding, JSON.stringify(c));
    const original = readFileSync(join(webBuild, c.path || 'index.html'));
    assert.ok(decode(res.body, c.encoding).equals(original), `${JSON.stringify(c)}: not the file`);
  }
  assert.match((await get(session.base, wasm, 'br')).headers['cache-control'], /immutable/);
  assert.equal((await get(session.base, '', 'br')).headers['cache-control'], 'no-cache');
  for (const [path, status] of [[wasm + '.br', 404], ['missing.js', 404], ['..%2F..%2Fetc%2Fpasswd', 403]])
    assert.equal((await get(session.base, path, 'br')).status, status, path);
});

test('a first visit downloads at most 4 MB (brotli or gzip), a second one almost nothing and opens home from the cache in under a second',
  { skip }, async (t) => {
    const page = await freshPage(session.browser);
    await page.setViewport(phone);
    const server = session.server;
    const askedBefore = new Map(server.requests);
    const sentBefore = server.bytesSent();
    await openGame(page, session.base);
    await waitActive(page, home);
    await offlineCopyReady(page);
    const first = server.bytesSent() - sentBefore;
    const encodings = [...server.encodings].map(([p, e]) => `${p} ${e}`).join(', ');
    t.diagnostic(`first visit: ${first} bytes on the wire (${encodings})`);
    assert.ok(first <= firstVisitLimit, `first visit: ${first} bytes`);

    const asked = (p) => server.requests.get(p) - (askedBefore.get(p) || 0);
    const game = [...server.requests.keys()].filter((p) => /orvantis\./.test(p));
    assert.ok(game.length === 3 && game.every((p) => asked(p) === 1),
              `each game file is fetched once: ${JSON.stringify(game.map((p) => [p, asked(p)]))}`);
    const sentFirst = server.bytesSent();
    // Timed by the page itself, from the start of its navigation. Two visits: the machine is
    // shared, and the better of the two is the one held to the limit.
    const visits = [];
    for (let i = 0; i < 2; i++) {
      await page.goto(session.base);
      visits.push(await (await page.waitForFunction(
        (p) => window.orvantis && JSON.parse(window.orvantis.drive('find ' + p)).active && Math.round(performance.now()),
        { polling: 10, timeout: 30000 }, home)).jsonValue());
    }
    const homeMs = Math.min(...visits);
    const second = (server.bytesSent() - sentFirst) / visits.length;
    t.diagnostic(`later visits: home after ${visits.join(' and ')} ms, ${second} bytes on the wire each`);
    assert.ok(homeMs < 1000, `home from the cache after ${visits.join(' and ')} ms`);
    assert.ok(second <= secondVisitLimit, `second visit: ${second} bytes`);
    for (const p of game) assert.equal(asked(p), 1, `${p} fetched again`);
    await page.browserContext().close();
    // The first visit's files to a browser that takes gzip only (headers aside).
    let gzipped = 0;
    for (const path of server.encodings.keys()) gzipped += (await get(session.base, path.slice(1), 'gzip')).body.length;
    t.diagnostic(`the same files as gzip: ${gzipped} bytes`);
    assert.ok(gzipped <= firstVisitLimit, `a first visit taking gzip only: ${gzipped} bytes`);
  });

test('without the network the game opens from its offline copy and level 1 reaches its door', { skip }, async () => {
  const server = await serve(webBuild);
  const base = baseOf(server);
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 1280, height: 720 });
  await openGame(page, base, '?drive&size=1280x720');
  await offlineCopyReady(page);
  await server.closeAll();
  // Nothing listens on that port any more: every byte comes from the offline copy.
  const log = [];
  await openGame(page, base, '?drive&size=1280x720', log);
  await replay(page, traceLines(1));
  const { prefs } = await drive(page, 'prefs');
  assert.ok(prefs.ORVANTIS1 > 0, `no record for level 1 offline: ${JSON.stringify(prefs)}`);
  assert.equal(prefs.ORVANTIS_OPEN_LEVEL, 2);
  const desktop = desktopRecord();
  if (desktop) assert.equal(prefs.ORVANTIS1, desktop.ORVANTIS1);
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
  await page.browserContext().close();
});

function packageVersion(label, dir) {
  // The same linked game under another version, as a new deployment would bring.
  execFileSync('python3', [join(repo, 'tools', 'web', 'package.py'), join(webBuild, '..', 'linked'),
                           join(repo, 'src', 'platform', 'web'), dir, '--label', label, '--quick'],
               { stdio: ['ignore', 'ignore', 'inherit'] });
  return packageOf(dir);
}

test('a new version replaces the offline copy whole; one that cannot be fetched whole leaves the old',
  { skip: skip || (!existsSync(join(webBuild, '..', 'linked', 'index.wasm')) && 'no linked web build') }, async () => {
    const newer = packageVersion('newer', join(scratch, 'newer'));
    const broken = packageVersion('broken', join(scratch, 'broken'));
    unlinkSync(join(scratch, 'broken', broken.files.find((f) => f.endsWith('.data'))));
    const server = await serve(webBuild);
    const base = baseOf(server);
    const page = await freshPage(session.browser);
    await page.setViewport(phone);
    try {
      await openGame(page, base);
      const old = await page.evaluate(() => window.orvantisVersion);
      const oldEntries = await offlineCopyReady(page);

      const updated = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        // The install runs (and fails or finishes) after the update check.
        while (registration.installing) await new Promise((r) => setTimeout(r, 50));
        return caches.keys();
      });
      server.setRoot(join(scratch, 'broken'));
      assert.deepEqual(await updated(), ['orvantis-' + old], 'a version missing a file took over');
      assert.deepEqual(await offlineCopyReady(page, packageOf().files), oldEntries, 'the old copy lost files');

      server.setRoot(join(scratch, 'newer'));
      await page.reload();  // still the old version, from its copy; the worker finds the new one
      assert.equal(await page.evaluate(() => window.orvantisVersion), old);
      await page.waitForFunction(async (v) => (await caches.keys()).join() === 'orvantis-' + v,
                                 { timeout: 60000, polling: 100 }, newer.version);
      await page.reload();
      await page.waitForFunction(() => window.orvantis !== undefined, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.orvantisVersion), newer.version);
      const entries = await offlineCopyReady(page, newer.files);
      assert.deepEqual(entries.map((u) => new URL(u).pathname.slice(1) || './').sort(), [...newer.files].sort());
    } finally {
      await page.browserContext().close();
      await server.closeAll();
    }
  });

test('the page is an installable app that asks for full screen on the first touch', { skip }, async () => {
  // Not in a private context of its own: Chromium installs nothing from one.
  const page = await session.browser.defaultBrowserContext().newPage();
  await page.setViewport({ ...phone, hasTouch: true, isMobile: true });
  await openGame(page, session.base);
  await offlineCopyReady(page);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(join(webBuild, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Orvantis');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512', '512x512']);

  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.mouse.click(30, 1050);  // a mouse click is no touch: the page stays as it is
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.touchscreen.tap(30, 1050);
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 5000 });
  await page.close();
});

test('the download holds no ad account; the ads start only with the deployment\'s ads.json', { skip }, async () => {
  const account = JSON.parse(readFileSync(join(repo, 'assets', 'Config', 'services.json'), 'utf8')).ads;
  const secrets = [account.appKey, account.appId, account.placementId].filter(Boolean);
  assert.ok(secrets.length === 3, 'the assets lost their ad account; this test has nothing to look for');
  for (const name of readdirSync(webBuild)) {
    const raw = readFileSync(join(webBuild, name));
    const text = (name.endsWith('.br') ? brotliDecompressSync(raw) : name.endsWith('.gz') ? gunzipSync(raw) : raw)
      .toString('latin1');
    for (const s of secrets) assert.ok(!text.includes(s), `${name} holds ${s}`);
  }

  const adsState = async (base) => {
    const page = await freshPage(session.browser);
    await page.setViewport(phone);
    await openGame(page, base, '?no-offline');
    await waitActive(page, consentAccept);
    await drive(page, 'click ' + consentAccept);
    await page.waitForFunction(() => ['started', 'failed'].includes(
      JSON.parse(window.orvantis.drive('service state')).state.ads.state), { timeout: 30000 });
    const state = (await drive(page, 'service state')).state.ads;
    await page.browserContext().close();
    return state;
  };
  const without = await adsState(session.base);
  assert.equal(without.state, 'failed');
  assert.equal(without.hasKey, false);

  const deployed = join(scratch, 'deployed');
  cpSync(webBuild, deployed, { recursive: true });
  writeFileSync(join(deployed, 'ads.json'), JSON.stringify(account));
  const server = await serve(deployed);
  try {
    const withFile = await adsState(baseOf(server));
    assert.equal(withFile.state, 'started');
    assert.equal(withFile.hasKey, true);
    assert.equal(withFile.appId, account.appId);
  } finally {
    await server.closeAll();
  }
});

test('the loading screen counts every byte in and says so when a file cannot be had', { skip }, async () => {
  const { files } = JSON.parse(/var build = (\{.*\});/.exec(readFileSync(join(webBuild, 'index.html'), 'utf8'))[1]);
  const total = files.js[1] + files.wasm[1] + files.data[1];
  // What the bar says the moment the game is ready (before the page takes the bar away).
  const page = await freshPage(session.browser);
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(() => window.addEventListener('orvantis-ready', () => {
    const bar = document.getElementById('loading');
    window.barAtReady = { now: Number(bar.getAttribute('aria-valuenow')), max: Number(bar.getAttribute('aria-valuemax')),
                          text: bar.querySelector('.bytes').textContent };
  }));
  await openGame(page, session.base, '?no-offline');
  const atReady = await page.evaluate(() => window.barAtReady);
  assert.deepEqual([atReady.now, atReady.max], [total, total]);
  assert.equal(atReady.text, `${(total / 1048576).toFixed(1)} / ${(total / 1048576).toFixed(1)} MB`);
  await page.browserContext().close();

  const broken = join(scratch, 'no-data');
  cpSync(webBuild, broken, { recursive: true });
  for (const name of readdirSync(broken)) if (/\.data(\.br|\.gz)?$/.test(name)) unlinkSync(join(broken, name));
  const server = await serve(broken);
  const failing = await freshPage(session.browser);
  try {
    await failing.setViewport(phone);
    await failing.goto(baseOf(server) + '?no-offline');
    await failing.waitForSelector('#loading.failed', { timeout: 30000 });
    await sleepMs(500);  // the wasm goes on arriving: the words must stay
    assert.match(await failing.$eval('#loading .bytes', (e) => e.textContent), /could not be loaded \(the game data\)/);
  } finally {
    await failing.browserContext().close();
    await server.closeAll();
  }
});

const sleepMs = (ms) => new Promise((r) => setTimeout(r, ms));
