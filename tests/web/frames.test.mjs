// Drawing with WebGL at the screen's own pixels: the main thread's share of a frame and the
// frames per second on every screen at 2340x1080, a phone of 800x360 CSS pixels at a pixel ratio
// of 3 (its canvas, a real tap on a button, the wasm memory), and the two renderers' pictures
// of the same states side by side. The screenshots land in build/web/screenshots/
// (docs/screenshots/web/ with ORVANTIS_UPDATE_SCREENSHOTS=1).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  compare, consentAccept, drive, freshPage, home, openGame, replay, repo, skipReason, start, traceLines, waitActive,
} from './browser.mjs';

const skip = skipReason();
const shots = process.env.ORVANTIS_UPDATE_SCREENSHOTS === '1'
  ? join(repo, 'docs', 'screenshots', 'web')
  : join(repo, 'build', 'web', 'screenshots');
const guest = '"UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"';
const chapters = 'UICanvas/UILevelChoose';
const levels = 'UICanvas/UILevelChooseDetail';
// The game's own work each frame, on the page's main thread (Chromium's drawing of WebGL runs
// in its GPU process, on this machine's CPU).
const mainThreadLimitMs = 4;
// Frames a second measure this machine's CPU more than the game: SwiftShader draws 2340x1080
// at 40 to 60 a second here when the machine is quiet, 12 to 25 under a parallel build. Below
// this floor the loop has stopped.
const fpsFloor = 5;
const wasmMemoryLimit = 67_108_864;
let session;

before(async () => { if (!skip) session = await start(); });
after(async () => { if (session) await session.close(); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Frames per second and the main thread's milliseconds a frame (median, 95th percentile) of
/// the browser's own loop over MS milliseconds.
async function frameFigures(page, ms = 1500) {
  const c0 = await page.evaluate(() => window.orvantis.frameTimes.count);
  const t0 = Date.now();
  await sleep(ms);
  return page.evaluate((from, elapsed) => {
    const t = window.orvantis.frameTimes;
    const times = [];
    for (let i = Math.max(from, t.count - t.samples.length); i < t.count; i++) times.push(t.samples[i % t.samples.length]);
    times.sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    return { fps: +(times.length * 1000 / elapsed).toFixed(1), median: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2) };
  }, c0, Date.now() - t0 + 0);
}

test('on every screen at 2340x1080 (the editor\'s too) the main thread spends at most 4 ms a frame', { skip }, async (t) => {
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 2340, height: 1080 });
  await openGame(page, session.base);
  const figures = {};
  const measure = async (screen) => {
    await sleep(300);  // the screen's pictures are made in its first frames
    figures[screen] = await frameFigures(page);
    t.diagnostic(`${screen}: ${JSON.stringify(figures[screen])}`);
  };
  const click = async (path) => assert.equal((await drive(page, 'click ' + path)).ok, true, path);

  await waitActive(page, consentAccept);
  await measure('consent dialog');
  await click(consentAccept);
  await waitActive(page, consentAccept, false);
  await sleep(300);
  if ((await drive(page, 'find ' + guest)).active) await click(guest);
  await waitActive(page, home);
  await measure('home');
  await click('UICanvas/UIMain/CreateBtn');
  await waitActive(page, 'UICanvas/UIMadeLevels/New');
  await measure('my levels');
  await click('UICanvas/UIMadeLevels/New');
  await waitActive(page, 'UICanvas/UIEditor');
  assert.equal((await drive(page, 'editor place 1 Saw 0 0')).ok, true);
  await measure('editor');
  await click('UICanvas/UIEditor/TopBar/Back');
  await waitActive(page, home);
  await click('UICanvas/UIMain/PlayBtn');
  await waitActive(page, chapters);
  await measure('chapters');
  await click(`${chapters}/PageList/Content/ChapterPage_0/Root/Item1/Image`);
  await waitActive(page, levels);
  await measure('level list');
  assert.equal((await drive(page, 'load 1')).ok, true);
  await sleep(500);
  assert.equal((await drive(page, 'tap 1170 540')).ok, true);  // the tap that starts the run
  await measure('level 1');
  for (const [screen, f] of Object.entries(figures)) {
    assert.ok(f.median <= mainThreadLimitMs, `${screen}: ${f.median} ms a frame on the main thread`);
    assert.ok(f.fps >= fpsFloor, `${screen}: ${f.fps} frames a second`);
  }
  await page.browserContext().close();
});

test('a phone of 800x360 at a pixel ratio of 3 gets 2400x1080 pixels, its taps land, the memory stays put and a new ratio is followed',
  { skip }, async () => {
    const phone = { width: 800, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
    // Where the dialog's button is drawn, in pixels, from a page of the same size.
    const probe = await freshPage(session.browser);
    await probe.setViewport(phone);
    await openGame(probe, session.base, '?no-offline');
    await waitActive(probe, consentAccept);
    const { x, y } = await drive(probe, 'click ' + consentAccept);
    await probe.browserContext().close();

    const page = await freshPage(session.browser);
    await page.setViewport(phone);
    await openGame(page, session.base, '?no-offline');
    assert.deepEqual(await page.$eval('#canvas', (c) => [c.width, c.height]), [2400, 1080]);
    await waitActive(page, consentAccept);
    mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: join(shots, 'consent-800x360-dpr3.png') });
    await page.touchscreen.tap(x / 3, y / 3);  // CSS pixels, as a finger gives them
    await waitActive(page, consentAccept, false, 5000);

    await sleep(300);
    if ((await drive(page, 'find ' + guest)).active) await drive(page, 'click ' + guest);
    await waitActive(page, home);
    assert.equal((await drive(page, 'load 1')).ok, true);
    await sleep(500);
    await drive(page, 'tap 1200 540');
    await drive(page, 'hold');
    await sleep(700);
    await drive(page, 'release');
    await page.screenshot({ path: join(shots, 'level1-800x360-dpr3.png') });
    const memory = await page.evaluate(() => HEAPU8.length);
    assert.ok(memory <= wasmMemoryLimit, `wasm memory ${memory} bytes`);
    // The same page at another pixel ratio (zoomed, or on another screen) takes its pixels.
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 1600, { timeout: 5000 });
    assert.equal(await page.$eval('#canvas', (c) => c.height), 720);
    await page.browserContext().close();
  });

test('WebGL draws the same pictures as the software renderer, within a stated tolerance', { skip }, async (t) => {
  // Tolerance: the renderers round texture coordinates, blend and cut rotated copies each their
  // own way, so edges differ by a pixel; a missing or misplaced picture costs far more.
  const far = 64, maxOffShare = 0.005, maxMean = 1.0;
  const states = [
    ['consent dialog', ['frames 128']],
    ['home', [`click ${consentAccept}`, `click ${guest}`, 'frames 30']],
    ['level 1', null],
  ];
  const trace = traceLines(1);
  const level1 = trace.slice(trace.indexOf('load 1'));
  const pictures = {};
  for (const renderer of ['webgl', 'software']) {
    const page = await freshPage(session.browser);
    await page.setViewport({ width: 1280, height: 720 });
    await openGame(page, session.base, '?drive&size=1280x720&no-offline' + (renderer === 'software' ? '&renderer=software' : ''));
    for (const [name, lines] of states) {
      if (lines) for (const l of lines) await drive(page, l);
      else await replay(page, level1, { stopAfterFrames: 600 });
      (pictures[name] ||= {})[renderer] = await page.screenshot({ encoding: 'base64' });
    }
    await page.browserContext().close();
  }
  const page = await session.browser.newPage();
  for (const [name] of states) {
    const r = await compare(page, pictures[name].webgl, pictures[name].software, far);
    t.diagnostic(`${name}: ${JSON.stringify(r)}`);
    assert.ok(r.size, `${name}: the pictures differ in size`);
    assert.ok(r.offShare <= maxOffShare && r.mean <= maxMean, `${name}: ${JSON.stringify(r)}`);
  }
  await page.close();
});

test('at a pixel ratio of 3 home keeps the detail that a picture drawn at CSS pixels and stretched loses',
  { skip }, async (t) => {
    // The same home screen drawn at 800x360 (as the page drew it before: the canvas at CSS
    // pixels, which the browser stretches to the screen) and at the phone's 2400x1080.
    const homeAt = async (deviceScaleFactor) => {
      const page = await freshPage(session.browser);
      await page.setViewport({ width: 800, height: 360, deviceScaleFactor });
      await openGame(page, session.base, '?drive&size=800x360&no-offline');
      for (const line of ['frames 128', `click ${consentAccept}`, `click ${guest}`, 'frames 60']) await drive(page, line);
      const picture = await page.screenshot({ encoding: 'base64' });
      await page.browserContext().close();
      return picture;
    };
    const [stretched, sharp] = [await homeAt(1), await homeAt(3)];
    const judge = await session.browser.newPage();
    const r = await judge.evaluate(async (low, high) => {
      const load = async (b64) => createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const [a, b] = [await load(low), await load(high)];
      const w = b.width, h = b.height;
      const canvas = new OffscreenCanvas(w, h);
      const g = canvas.getContext('2d');
      g.imageSmoothingEnabled = true;
      g.drawImage(a, 0, 0, w, h);  // the browser's stretch of a canvas drawn at CSS pixels
      const before = g.getImageData(0, 0, w, h);
      g.drawImage(b, 0, 0);
      const after = g.getImageData(0, 0, w, h);
      // Detail: the energy of the luminance steps between neighbouring pixels. A stretch spreads
      // an edge's step over several pixels, keeping its sum but not its square.
      const detail = (img) => {
        const d = img.data, lum = (i) => 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
        let sum = 0;
        for (let y = 0; y < h - 1; y++)
          for (let x = 0; x < w - 1; x++) {
            const i = 4 * (y * w + x);
            sum += (lum(i) - lum(i + 4)) ** 2 + (lum(i) - lum(i + 4 * w)) ** 2;
          }
        return sum;
      };
      // Side by side, the title and the play button: before on the left, now on the right.
      const [cx, cy, cw, ch] = [690, 120, 960, 690];
      const side = new OffscreenCanvas(2 * cw + 16, ch);
      const s = side.getContext('2d');
      s.fillStyle = '#000';
      s.fillRect(0, 0, side.width, ch);
      s.putImageData(before, -cx, -cy, cx, cy, cw, ch);
      s.putImageData(after, cw + 16 - cx, -cy, cx, cy, cw, ch);
      const bytes = new Uint8Array(await (await side.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return { kept: detail(before) / detail(after), png: btoa(text) };
    }, stretched, sharp);
    await judge.close();
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, 'sharpness-800x360-dpr3.png'), Buffer.from(r.png, 'base64'));
    t.diagnostic(`a stretched 800x360 picture keeps ${(100 * r.kept).toFixed(1)} % of the detail of the 2400x1080 one`);
    assert.ok(r.kept < 0.6, `the picture at the device's pixels is no sharper: ${r.kept}`);
  });
