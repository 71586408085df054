// Starting Debian's Chromium headless for the web tests and benchmarks, and talking to the game
// in a page through its drive() function.
import puppeteer from 'puppeteer-core';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

export const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webBuild = process.env.ORVANTIS_WEB_BUILD || join(repo, 'build', 'web', 'www');

/// The browser: $ORVANTIS_CHROMIUM, else chromium or chromium-browser on PATH; null when none.
export function findChromium() {
  if (process.env.ORVANTIS_CHROMIUM) return process.env.ORVANTIS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  return null;
}

export function haveWebBuild() { return existsSync(join(webBuild, 'index.html')); }

/// Why the browser tests cannot run here, or false.
export function skipReason() {
  return !haveWebBuild() ? 'no web build (cmake --preset web)' : !findChromium() ? 'no chromium' : false;
}

/// Serves the build and starts the browser with a fresh profile; close() ends both.
export async function start() {
  const server = await serve(webBuild);
  const profile = mkdtempSync(join(tmpdir(), 'orvantis-chromium-'));
  // This machine has no GPU: WebGL runs on SwiftShader, Chromium's CPU rasteriser, in its GPU
  // process (the page's main thread only hands it the drawing calls, as on a phone).
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root with its sandbox; players never run it as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           defaultViewport: null, ignoreDefaultArgs: ['--enable-automation'] });
  return {
    browser, server, base: baseOf(server),
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export function baseOf(server) { return `http://127.0.0.1:${server.address().port}/`; }

/// A page in a browser context of its own: a first launch, whatever other pages stored.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  return context.newPage();
}

/// Opens the game at QUERY in PAGE and waits until drive() answers; the console goes to LOG.
/// Resolves to the milliseconds that took.
export async function openGame(page, base, query = '', log = []) {
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.orvantis !== undefined, { timeout: 60000, polling: 10 });
  return Date.now() - started;
}

/// Waits until the UI element at PATH is active (or, with ACTIVE false, gone or hidden).
export async function waitActive(page, path, active = true, timeout = 30000) {
  await page.waitForFunction((p, a) => JSON.parse(window.orvantis.drive('find ' + p)).active === a,
                             { timeout, polling: 10 }, path, active);
}

export const home = 'UICanvas/UIMain';
export const consentAccept = 'ConsentDialog/Panel/Buttons/em-ov-consent-button-ok';

/// In a page opened on a first launch and running by itself (not driven): the consent given, a
/// guest logged in, then a new level on the editor's table.
export async function openEditor(page) {
  const guest = '"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"';
  await waitActive(page, consentAccept);
  await drive(page, 'click ' + consentAccept);
  await new Promise((r) => setTimeout(r, 300));  // the login screen comes up in its own time
  if ((await drive(page, 'find ' + guest)).active) await drive(page, 'click ' + guest);
  await waitActive(page, home);
  await drive(page, 'click UICanvas/UIMain/CreateBtn');
  await waitActive(page, 'UICanvas/UIMadeLevels/New');
  await drive(page, 'click UICanvas/UIMadeLevels/New');
  await waitActive(page, 'UICanvas/UIEditor');
}

/// One driver command; the parsed answer, or null for comments and blank lines.
export async function drive(page, line) {
  const text = await page.evaluate((l) => window.orvantis.drive(l), line);
  return text === '' ? null : JSON.parse(text);
}

/// The lines of a recorded trace.
export function traceLines(level) {
  return readFileSync(join(repo, 'tests', 'traces', `level${level}.drive`), 'utf8').split('\n');
}

/// Runs trace LINES through drive(), each answer ok; taps scaled by SCALE (traces are pixels of
/// the 1280x720 frame they were recorded in). Resolves to the frames advanced.
export async function replay(page, lines, { scale = 1, stopAfterFrames = Infinity } = {}) {
  let frames = 0;
  for (const raw of lines) {
    const line = raw.trim();
    if (frames >= stopAfterFrames) break;
    const scaled = line.replace(/^(tap|hold|pointer) (\d+) (\d+)$/,
                                (_, c, x, y) => `${c} ${Math.round(x * scale)} ${Math.round(y * scale)}`);
    const answer = await drive(page, scaled);
    if (answer === null) continue;
    assert.equal(answer.ok, true, `${scaled} -> ${JSON.stringify(answer)}`);
    const m = /^frames (\d+)$/.exec(line);
    if (m) frames += Number(m[1]);
  }
  return frames;
}

/// The record the desktop game stores for the level 1 trace, or null when it is not built.
export function desktopRecord() {
  const binary = join(repo, 'build', 'release', 'orvantis');
  if (!existsSync(binary)) return null;
  const dir = mkdtempSync(join(tmpdir(), 'orvantis-desktop-'));
  try {
    const script = join(dir, 'replay.drive');
    writeFileSync(script, traceLines(1).join('\n') + '\nprefs\n');
    const out = execFileSync(binary, ['--headless', '--data-dir', join(dir, 'data'), '--script', script],
                             { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
                               env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'offscreen' } });
    return JSON.parse(out.trim().split('\n').pop()).prefs;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// The version and the offline copy's file list of the web package in DIR.
export function packageOf(dir = webBuild) {
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  return { version: JSON.parse(/const VERSION = ("[0-9a-f]+");/.exec(worker)[1]),
           files: JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]) };
}

/// Resolves once the page's offline copy is in force: the worker controls the page and the
/// cache of the page's version is the only one, holding every file of FILES (the package's
/// list). Resolves to the URLs the cache holds.
export async function offlineCopyReady(page, files = packageOf().files, timeout = 60000) {
  await page.waitForFunction(async (list) => {
    if (!navigator.serviceWorker.controller) return false;
    const keys = await caches.keys();
    if (keys.length !== 1 || keys[0] !== 'orvantis-' + window.orvantisVersion) return false;
    const cache = await caches.open(keys[0]);
    return (await Promise.all(list.map((f) => cache.match(f)))).every(Boolean);
  }, { timeout, polling: 100 }, files);
  return page.evaluate(async () => (await (await caches.open('orvantis-' + window.orvantisVersion)).keys())
    .map((r) => r.url));
}

/// The share of pixels of two PNG pictures of the same size whose colours differ by more than
/// FAR (0 to 255, the largest channel), and the mean difference over all channels.
export async function compare(page, a, b, far) {
  return page.evaluate(async (pa, pb, limit) => {
    const read = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await read(pa), await read(pb)];
    if (x.width !== y.width || x.height !== y.height) return { size: false };
    let sum = 0, off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > limit) off++;
    }
    const pixels = x.data.length / 4;
    return { size: true, mean: +(sum / (3 * pixels)).toFixed(3), offShare: +(off / pixels).toFixed(5) };
  }, a, b, far);
}
