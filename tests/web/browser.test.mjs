// The web build in a real browser: the level 1 trace replayed through drive() in headless
// Chromium reaches the door and stores the same record as the desktop game, the record survives
// a reload, the canvas follows the window and its rotation, the region follows the browser's
// language, a turn to portrait pauses a run, the first touch starts audio, and the screenshots
// of the home screen and of level 1 at a phone's size and in portrait land in
// build/web/screenshots/ (docs/screenshots/web/ when ORVANTIS_UPDATE_SCREENSHOTS=1, so a test
// run leaves the tree as it found it).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { desktopRecord, drive, openGame, replay, repo, skipReason, start, traceLines } from './browser.mjs';

const skip = skipReason();
const shots = process.env.ORVANTIS_UPDATE_SCREENSHOTS === '1'
  ? join(repo, 'docs', 'screenshots', 'web')
  : join(repo, 'build', 'web', 'screenshots');
const landscape = { width: 2340, height: 1080 };
const portrait = { width: 1080, height: 2340 };
let session;

before(async () => { if (!skip) session = await start(); });
after(async () => { if (session) await session.close(); });

// Each test gets its own profile storage: a first launch, whatever the others stored.
async function fresh() {
  const context = await session.browser.createBrowserContext();
  return context.newPage();
}

test('the level 1 trace reaches the door in the browser and its record survives a reload', { skip }, async (t) => {
  const page = await fresh();
  await page.setViewport({ width: 1280, height: 720 });
  const log = [];
  await openGame(page, session.base, '?drive&size=1280x720', log);
  const before = await drive(page, 'prefs');
  assert.equal(before.prefs.ORVANTIS1, undefined, 'a fresh browser profile has no record');

  const started = Date.now();
  const frames = await replay(page, traceLines(1));
  const elapsed = Date.now() - started;
  t.diagnostic(`level 1: ${frames} frames in ${elapsed} ms, ${(elapsed / frames).toFixed(2)} ms a frame`);

  const { prefs } = await drive(page, 'prefs');
  assert.ok(prefs.ORVANTIS1 > 0, `no record for level 1: ${JSON.stringify(prefs)}`);
  assert.equal(prefs.ORVANTIS_OPEN_LEVEL, 2);
  const desktop = desktopRecord();
  if (desktop) assert.equal(prefs.ORVANTIS1, desktop.ORVANTIS1, 'the browser flew another run than the desktop');

  // Everything written is in the browser's storage once the copy after the last write is done;
  // a reload then starts from what IndexedDB kept, not from memory.
  await page.evaluate(() => window.orvantis.storageIdle());
  await page.reload();
  await page.waitForFunction(() => window.orvantis !== undefined, { timeout: 60000 });
  const reloaded = await drive(page, 'prefs');
  assert.equal(reloaded.prefs.ORVANTIS1, prefs.ORVANTIS1);
  assert.equal(reloaded.prefs.ORVANTIS_OPEN_LEVEL, 2);
  assert.ok(!log.some((l) => l.startsWith('page error')), log.filter((l) => l.startsWith('page error')).join('\n'));
  await page.browserContext().close();
});

test('the home screen shows at a phone size, follows rotation and asks for landscape', { skip }, async (t) => {
  const page = await fresh();
  await page.setViewport(landscape);
  const log = [];
  const ready = await openGame(page, session.base, '', log);
  await page.waitForFunction(() => JSON.parse(window.orvantis.drive('find UICanvas/UIMain')).active === true,
                             { timeout: 30000 });
  t.diagnostic(`home screen ${ready} ms after the page was opened`);
  assert.ok(log.includes('2340') && log.includes('1080'), 'the game did not start at the page size: ' + log.join('|'));
  const notice = () => page.$eval('#rotate', (e) => getComputedStyle(e).display);
  assert.equal(await notice(), 'none');
  mkdirSync(shots, { recursive: true });
  // A first launch: the consent dialog comes up over the home screen; the player accepts.
  const accept = 'ConsentDialog/Panel/Buttons/em-ov-consent-button-ok';
  await page.waitForFunction((p) => JSON.parse(window.orvantis.drive('find ' + p)).active === true,
                             { timeout: 30000 }, accept);
  await page.screenshot({ path: join(shots, 'first-launch-2340x1080.png') });
  assert.equal((await drive(page, 'click ' + accept)).ok, true);
  await page.waitForFunction((p) => JSON.parse(window.orvantis.drive('find ' + p)).exists === false,
                             { timeout: 30000 }, accept);
  await new Promise((r) => setTimeout(r, 300));
  await page.screenshot({ path: join(shots, 'home-2340x1080.png') });

  await page.setViewport(portrait);
  // The canvas and the game's screen follow the new size within a few frames.
  await page.waitForFunction(() => window.orvantis && document.getElementById('canvas').width === 1080,
                             { timeout: 10000 });
  assert.equal(await notice(), 'flex');
  // The game itself saw the new shape: its camera adapted to a 1080x2340 screen.
  const deadline = Date.now() + 10000;
  while (!log.includes('AdaptationManager.Instance.actualRatio0.46153846') && Date.now() < deadline)
    await new Promise((r) => setTimeout(r, 100));
  assert.ok(log.includes('AdaptationManager.Instance.actualRatio0.46153846'), 'the game did not follow the rotation');
  await page.screenshot({ path: join(shots, 'home-portrait.png') });

  await page.setViewport(landscape);
  await page.waitForFunction(() => document.getElementById('canvas').width === 2340, { timeout: 10000 });
  assert.equal(await notice(), 'none');
  await page.browserContext().close();
});

test('level 1 at a phone size and in portrait', { skip }, async () => {
  const page = await fresh();
  await page.setViewport(landscape);
  await openGame(page, session.base, '?drive&size=2340x1080');
  // Part of the trace, its taps moved to the same place in the larger frame.
  const flown = await replay(page, traceLines(1), { scale: 1080 / 720, stopAfterFrames: 700 });
  assert.ok(flown >= 700);
  assert.equal((await drive(page, 'find Player')).exists, true);
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, 'level1-2340x1080.png') });
  await page.setViewport(portrait);
  await page.screenshot({ path: join(shots, 'level1-portrait.png') });
  await page.browserContext().close();
});

test('turning the phone to portrait pauses a run, which waits for the player after', { skip }, async () => {
  const page = await fresh();
  await page.setViewport(landscape);
  // Driven frames, the canvas following the page as in play.
  await openGame(page, session.base, '?drive');
  for (const line of ['frames 128', 'click ConsentDialog/Panel/Buttons/em-ov-consent-button-ok', 'frames 10', 'load 1',
                      'frames 30', 'tap 1170 540', 'frames 10'])
    assert.equal((await drive(page, line)).ok, true, line);
  const flag = async (field) => (await drive(page, 'get GameManager Gamemanager ' + field)).value;
  assert.equal(await flag('gameStart'), true, 'the tap did not start the run');
  assert.equal(await flag('isGamePause'), false);

  const turn = async (viewport) => {
    await page.setViewport(viewport);
    await new Promise((r) => setTimeout(r, 300));  // the page's resize event reaches the game
    await drive(page, 'frames 5');
  };
  await turn(portrait);
  assert.equal(await page.$eval('#canvas', (c) => c.width), 1080);
  assert.equal(await flag('isGamePause'), true, 'the run flew on behind the rotate notice');
  await turn(landscape);
  assert.equal(await flag('isGamePause'), true, 'the run went on by itself after the rotation back');
  assert.equal(await flag('gameStart'), true);
  await page.browserContext().close();
});

test('the region comes from the browser language and audio starts with the first touch', { skip }, async () => {
  const page = await fresh();
  await page.setViewport(landscape);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'en-US'] });
    Object.defineProperty(navigator, 'language', { get: () => 'fr-FR' });
  });
  await openGame(page, session.base, '');
  await page.waitForFunction(() => JSON.parse(window.orvantis.drive('find UICanvas/UIMain')).active === true,
                             { timeout: 30000 });
  const tree = JSON.stringify(await drive(page, 'dump UICanvas/UIMain'));
  assert.ok(tree.includes('Français'), 'a browser in French from France did not start the game in French');

  const states = () => page.evaluate(() => Module.audioContexts.map((c) => c.state));
  assert.ok((await states()).length > 0, 'the game opened no audio');
  // Headless Chromium lets audio start on its own; a phone's browser holds it suspended as here.
  await page.evaluate(() => Promise.all(Module.audioContexts.map((c) => c.suspend())));
  const before = await states();
  assert.deepEqual(before, before.map(() => 'suspended'));
  await page.mouse.click(20, 1060);  // a real touch of the page, away from any button
  await page.waitForFunction(() => Module.audioContexts.every((c) => c.state === 'running'), { timeout: 10000 });
  await page.browserContext().close();
});
