// The level editor on a phone: a page of 800x360 CSS pixels at a pixel ratio of 3 (a canvas of
// 2400x1080) with touch, driven by the browser's own touch events at CSS positions (never the
// driver's taps): a tap picks a kind and places it, a drag moves a piece to where the finger
// went, two fingers pinch the zoom and place nothing; and the level's code goes out through the
// system clipboard and comes back in through the browser's paste box, or, where the browser
// refuses the clipboard, through a box that shows the code to copy by hand.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { drive, freshPage, openEditor, openGame, repo, skipReason, start, waitActive } from './browser.mjs';

const skip = skipReason();
const shots = process.env.ORVANTIS_UPDATE_SCREENSHOTS === '1'
  ? join(repo, 'docs', 'screenshots', 'web')
  : join(repo, 'build', 'web', 'screenshots');
const phone = { width: 800, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const editor = 'UICanvas/UIEditor';
let session;

before(async () => { if (!skip) session = await start(); });
after(async () => { if (session) await session.close(); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// A fresh page at the phone's size, past the first launch, on a new level in the editor.
async function editorPage(log = [], prepare = async () => {}) {
  const page = await freshPage(session.browser);
  await page.setViewport(phone);
  await prepare(page);
  await openGame(page, session.base, '?no-offline', log);
  await openEditor(page);
  return page;
}

/// The CSS position of the middle of the UI element PATH (the driver answers in canvas pixels).
async function cssCentre(page, path) {
  const { rect } = await drive(page, 'rect ' + path);
  return { x: (rect[0] + rect[2] / 2) / phone.deviceScaleFactor, y: (rect[1] + rect[3] / 2) / phone.deviceScaleFactor };
}

const editorField = async (page, field) => (await drive(page, `get ${editor} UIEditor ${field}`)).value;
const pieces = async (page) => (await drive(page, 'editor snap on')).pieces;

/// Waits (the page's own loop running) until READ gives WANT.
async function until(page, read, want, what) {
  await page.waitForFunction(() => true);  // one turn of the page
  for (const end = Date.now() + 5000; ; await sleep(20)) {
    const got = await read();
    if (JSON.stringify(got) === JSON.stringify(want)) return;
    assert.ok(Date.now() < end, `${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  }
}

/// Fingers on the touch screen through the browser (CSS positions): each step is the list of
/// fingers down and where; [] lifts them all.
async function fingers(page, steps) {
  const cdp = await page.createCDPSession();
  let down = 0;
  for (const points of steps) {
    const type = points.length === 0 ? 'touchEnd' : points.length > down ? 'touchStart' : 'touchMove';
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
    down = points.length;
    await sleep(50);  // a few of the game's frames
  }
  await cdp.detach();
}

test('touch in the editor at the phone\'s pixels: a tap places, a drag moves, a pinch zooms', { skip }, async () => {
  const log = [];
  const page = await editorPage(log);
  assert.deepEqual(await page.$eval('#canvas', (c) => [c.width, c.height]), [2400, 1080]);

  // A tap on the palette picks the saw; a tap on the world places it where the finger was.
  const saw = await cssCentre(page, editor + '/Palette/Saw');
  await page.touchscreen.tap(saw.x, saw.y);
  await until(page, () => editorField(page, 'picked').then((p) => p >= 0), true, 'the saw picked');
  const placed = { x: 400, y: 150 };
  await page.touchscreen.tap(placed.x, placed.y);
  await until(page, () => pieces(page), [1], 'a piece placed');
  await until(page, () => editorField(page, 'selected'), 0, 'the new piece selected');

  // A tap on empty sky lets it go; a drag from the piece takes it along.
  const sky = { x: 620, y: 60 };
  await page.touchscreen.tap(sky.x, sky.y);
  await until(page, () => editorField(page, 'selected'), -1, 'nothing selected');
  const moved = { x: 500, y: 200 };
  const path = [];
  for (let i = 0; i <= 6; i++) {
    path.push([{ x: placed.x + (moved.x - placed.x) * i / 6, y: placed.y + (moved.y - placed.y) * i / 6 }]);
  }
  await fingers(page, [...path, []]);
  await until(page, () => pieces(page), [1], 'one piece after the drag');
  // Where it went: a tap at the old place finds nothing, one at the new place finds the piece.
  await page.touchscreen.tap(sky.x, sky.y);
  await until(page, () => editorField(page, 'selected'), -1, 'nothing selected');
  await page.touchscreen.tap(placed.x, placed.y);
  await sleep(150);
  assert.equal(await editorField(page, 'selected'), -1, 'the piece stayed where the drag began');
  await page.touchscreen.tap(moved.x, moved.y);
  await until(page, () => editorField(page, 'selected'), 0, 'the piece where the drag ended');
  await page.touchscreen.tap(sky.x, sky.y);
  await until(page, () => editorField(page, 'selected'), -1, 'nothing selected');

  // Two fingers spread to twice their distance: twice as close, nothing placed or moved.
  const camera = async () => (await drive(page, 'get "Main Camera Container/Main Camera" Camera orthographicSize')).value;
  const before = await camera();
  const code = (await drive(page, 'editor code')).code;
  await fingers(page, [[{ x: 300, y: 180 }], [{ x: 300, y: 180 }, { x: 400, y: 180 }],
                       [{ x: 275, y: 180 }, { x: 425, y: 180 }], [{ x: 250, y: 180 }, { x: 450, y: 180 }], []]);
  await sleep(100);
  const after = await camera();
  assert.ok(Math.abs(after - before / 2) < 0.02 * before, `zoom ${before} -> ${after}, not halved`);
  assert.deepEqual(await pieces(page), [1]);
  assert.equal((await drive(page, 'editor code')).code, code, 'the pinch changed the level');
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
  await page.browserContext().close();
});

const share = editor + '/Share/Panel/';
const pastedText = async (page) => (await drive(page, `get ${share}Pasted/Text Text text`)).value;
const codeOf = async (page) => (await drive(page, 'editor code')).code;

/// A touch on the UI element PATH.
async function touch(page, path) {
  const at = await cssCentre(page, path);
  await page.touchscreen.tap(at.x, at.y);
}

test('a level\'s code goes out by the system clipboard and comes in by the browser\'s paste box', { skip }, async () => {
  const log = [];
  const page = await editorPage(log);
  await page.browserContext().overridePermissions(session.base, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  assert.equal((await drive(page, 'editor place 1 Saw 0 0')).ok, true);
  const shared = await codeOf(page);
  await touch(page, editor + '/Palette/Share');
  await waitActive(page, editor + '/Share');
  await touch(page, share + 'Copy');
  await until(page, () => page.evaluate(() => navigator.clipboard.readText()), shared, 'the system clipboard');

  // The table changes; the code copied comes back in as a friend's would, with a message's blanks.
  assert.equal((await drive(page, 'editor place 1 Saw 3 1')).ok, true);
  assert.notEqual(await codeOf(page), shared);
  const asked = [];
  page.once('dialog', (d) => { asked.push([d.type(), d.message()]); d.accept('  ' + shared + '\n'); });
  await touch(page, share + 'Paste');
  await until(page, () => pastedText(page), shared, 'the pasted code in its field');
  assert.deepEqual(asked, [['prompt', 'Paste the code here']]);
  await touch(page, share + 'Import');
  await until(page, () => codeOf(page), shared, 'the imported level on the table');

  // A paste box dismissed pastes nothing.
  page.once('dialog', (d) => d.dismiss());
  await touch(page, share + 'Paste');
  await until(page, () => pastedText(page), '', 'the field after a dismissed paste');
  assert.equal(await codeOf(page), shared);
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
  await page.browserContext().close();
});

test('where the browser refuses the clipboard, the code is shown selected to copy by hand', { skip }, async () => {
  const page = await editorPage([], (p) => p.evaluateOnNewDocument(() => {
    // A page that is not secure has no navigator.clipboard at all.
    Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
  }));
  assert.equal((await drive(page, 'editor place 1 Saw 0 0')).ok, true);
  const shared = await codeOf(page);
  await touch(page, editor + '/Palette/Share');
  await waitActive(page, editor + '/Share');
  await touch(page, share + 'Copy');
  await page.waitForSelector('#copy-box', { timeout: 5000 });
  const box = await page.$eval('#copy-box textarea', (a) => ({
    value: a.value, selected: a.value.slice(a.selectionStart, a.selectionEnd), focused: document.activeElement === a }));
  assert.deepEqual(box, { value: shared, selected: shared, focused: true });
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, 'copy-box-800x360-dpr3.png') });
  // The box is the box's: a touch on it reaches no button of the game below.
  await page.tap('#copy-box button');
  await page.waitForSelector('#copy-box', { hidden: true, timeout: 5000 });
  assert.equal((await drive(page, 'find ' + editor + '/Share')).active, true, 'the panel under the box stays');
  await page.browserContext().close();
});
