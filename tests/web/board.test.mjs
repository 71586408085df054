// The leaderboard from the browser, against the real service: a PostgreSQL of the test's own
// (tools/board/pg.sh, on a private socket) and build/release/server/orvantis_server with a
// verifier, on another origin than the page (so every request crosses origins as a deployed
// page's would). Level 1 flown in the page is submitted by the page's fetch, verified by the
// service's replay and its board read back onto the level complete screen; a level published to
// the service shows on the page's "Shared levels" screen and plays from there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, cpSync, existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { baseOf, consentAccept, drive, freshPage, offlineCopyReady, openGame, replay, repo, skipReason, start, traceLines,
         waitActive, webBuild } from './browser.mjs';
import { serve } from './serve.mjs';

const serverBinary = join(repo, 'build', 'release', 'server', 'orvantis_server');
const pgScript = join(repo, 'tools', 'board', 'pg.sh');
const skip = skipReason() || (!existsSync(serverBinary) && 'no build/release/server/orvantis_server');
const playerKey = '0123456789abcdef0123456789abcdef';
let session, scratch, service, servicePort, site;

/// The service's base address.
const serviceUrl = () => `http://127.0.0.1:${servicePort}`;

before(async () => {
  if (skip) return;
  scratch = mkdtempSync(join(tmpdir(), 'orvantis-board-'));
  chmodSync(scratch, 0o755);  // PostgreSQL runs as another user under root
  const conninfo = execFileSync(pgScript, ['start', join(scratch, 'pg')], { encoding: 'utf8' }).trim().split('\n').pop();
  service = spawn(serverBinary, ['serve', '--db', conninfo, '--port', '0', '--workers', '1',
                                 '--scratch', join(scratch, 'verify')], { stdio: ['ignore', 'pipe', 'ignore'] });
  const lines = createInterface({ input: service.stdout });
  servicePort = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error('the service did not start')), 30000);
    lines.once('line', (line) => { clearTimeout(timer); ok(Number(line.slice(line.lastIndexOf(':') + 1))); });
    service.once('exit', (code) => fail(new Error(`the service ended (${code})`)));
  });
  // The deployment names its service beside the page, as an operator does.
  const deployed = join(scratch, 'www');
  cpSync(webBuild, deployed, { recursive: true });
  writeFileSync(join(deployed, 'leaderboard.json'), JSON.stringify({ url: serviceUrl() }));
  site = await serve(deployed);
  session = await start();
});
after(async () => {
  if (session) await session.close();
  if (site) await site.closeAll();
  if (service) {
    const ended = new Promise((done) => service.once('exit', done));
    service.kill('SIGTERM');
    await ended;
  }
  if (scratch) {
    try { execFileSync(pgScript, ['stop', join(scratch, 'pg')], { stdio: 'ignore' }); } catch { /* already down */ }
    rmSync(scratch, { recursive: true, force: true });
  }
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The game's frames run while the page's fetches come in (drive()'s own `net wait` would hold
/// the page's only thread, and no answer can arrive while it does): frames until DONE holds.
async function framesUntil(page, done, what, { seconds = 30, log = [] } = {}) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await done();
    if (value) return value;
    assert.ok(Date.now() < until, `${what}: not within ${seconds} s\n${log.filter((l) => !l.startsWith('{')).slice(-25).join('\n')}`);
    await drive(page, 'frames 2');
    await sleep(15);
  }
}

async function text(page, path) {
  const answer = await drive(page, `get ${path} Text text`);
  return answer.ok ? answer.value : null;
}

/// The service's answer to GET PATH, parsed.
async function ask(path) {
  const r = await fetch(serviceUrl() + path, { headers: { 'X-Orvantis-Player': playerKey } });
  return { status: r.status, body: await r.json() };
}

// The settings screen's leaderboard settings, as a player takes part: 120 frames, a multiple of
// the fixed step's cycle, so the level's trace flies after them as recorded.
const takePart = `click UICanvas/UIMain/SettingBtn
frames 40
click UICanvas/UISetting/Panel/BoardBtn
frames 30
click UICanvas/UIBoardSetting/Panel/NameField
type Pilot
frames 2
click UICanvas/UIBoardSetting/Panel/TakePartRow/Switch/Knob
frames 5
click UICanvas/UIBoardSetting/Panel/CloseBtn
click UICanvas/UISetting/Panel/CloseBtn
frames 30`.split('\n');

test('a run of level 1 flown in the page is verified by the service and its board comes back', { skip }, async () => {
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 1280, height: 720 });
  const log = [];
  await openGame(page, baseOf(site), '?drive&size=1280x720&no-offline', log);
  const trace = traceLines(1).filter((l) => l.trim() !== 'quit');
  const end = trace.indexOf('# first launch: end');
  assert.ok(end > 0, 'the level 1 trace lost its first-launch block');
  await replay(page, trace.slice(0, end + 1));
  await replay(page, takePart);
  const settings = (await drive(page, 'prefs')).prefs;
  assert.equal(settings.OV_BoardOn, 1, `taking part was not switched on: ${JSON.stringify(settings)}`);
  await replay(page, trace.slice(end + 1));
  assert.ok((await drive(page, 'prefs')).prefs.ORVANTIS1 > 0, 'level 1 was not finished');

  // The page's fetch sent the run; the service's replay accepts it; the game asks for the board.
  await framesUntil(page, async () => (await text(page, 'UICanvas/UILevelFinish/Board/Rows/Row1/Name')) === 'Pilot',
                    'the board on the level complete screen', { log });
  // The service's own board holds that run, at the time the service's replay of the shipped
  // trace gives (the service's `record`, flown without a browser).
  const honest = JSON.parse(execFileSync(serverBinary, ['record', '1', join(repo, 'tests', 'traces', 'level1.drive'),
                                                        '--scratch', join(scratch, 'record')],
                                         { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim().split('\n').pop());
  const top = await ask('/v1/levels/1/top?kind=normal');
  assert.equal(top.status, 200);
  assert.deepEqual(top.body.rows.map((r) => [r.rank, r.name, r.ticks]), [[1, 'Pilot', honest.ticks]]);
  assert.ok((await text(page, 'UICanvas/UILevelFinish/Board/Rows/Row1/Time')).length > 0);
  const queued = Object.keys((await drive(page, 'prefs')).prefs).filter((k) => k.startsWith('OV_BoardQueued_'));
  assert.deepEqual(queued, [], 'the run still waits on the device after the service took it');
  assert.ok(!log.some((l) => l.startsWith('page error') || /CORS|blocked/.test(l)), log.join('\n'));
  await page.browserContext().close();
});

/// Publishes the fixture's made level (tests/server/fixtures, flown to its door by the service's
/// own `record`) as a creator's game would; resolves to its id once the service accepted it.
async function publishFixture(name) {
  const flown = JSON.parse(execFileSync(serverBinary, ['record', 'made', join(repo, 'tests', 'server', 'fixtures', 'made-level.drive'),
                                                       '--scratch', join(scratch, 'record-made')],
                                        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim().split('\n').pop());
  const request = { id: 'web-publish-1', name, ...flown };
  const sent = await fetch(serviceUrl() + '/v1/made', {
    method: 'POST', body: JSON.stringify(request),
    headers: { 'Content-Type': 'application/json', 'X-Orvantis-Player': playerKey } });
  assert.ok([200, 202].includes(sent.status), `publishing: ${sent.status} ${await sent.text()}`);
  for (const until = Date.now() + 30000; Date.now() < until; await sleep(50)) {
    const { body } = await ask('/v1/made/requests/' + request.id + '/state');
    if (body.state === 'accepted') return body.level;
    assert.equal(body.state, 'pending', `the service refused the fixture's level: ${JSON.stringify(body)}`);
  }
  assert.fail('the fixture\'s level was not judged within 30 s');
}

test('the shared levels screen lists what the service published and plays it', { skip }, async () => {
  const id = await publishFixture('Cyd');
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 1280, height: 720 });
  const log = [];
  await openGame(page, baseOf(site), '?drive&size=1280x720&no-offline', log);
  await replay(page, ['frames 128', 'click ' + consentAccept,
                      'click "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"', 'frames 60',
                      'click UICanvas/UIMain/CreateBtn', 'frames 10', 'click UICanvas/UIMadeLevels/Shared']);
  await framesUntil(page, async () => (await text(page, 'UICanvas/UISharedLevels/Row0/Label')) !== null &&
                                      (await drive(page, 'find UICanvas/UISharedLevels/Row0')).active,
                    'the first row of the list', { log });
  // The service's listing as the screen shows it: the name, the creator, the world, the
  // creator's verified flight as its one play and its best time.
  const label = await text(page, 'UICanvas/UISharedLevels/Row0/Label');
  const figures = await text(page, 'UICanvas/UISharedLevels/Row0/Figures');
  assert.match(label, /^Spike Walk\s+by Cyd\s+World 2$/);
  assert.match(figures, /^Plays 1\s+Best \d\d:\d\d:\d\d$/);
  assert.equal((await drive(page, 'find UICanvas/UISharedLevels/Row1')).active, false, 'one level published, one row');

  // Its play button downloads the code through the page and plays it under its shared number.
  await replay(page, ['click UICanvas/UISharedLevels/Row0/Play']);
  await framesUntil(page, async () => (await drive(page, 'get GameManager Gamemanager currentLevel')).value === 1000000 + id,
                    'the shared level chosen', { log });
  await framesUntil(page, async () => (await drive(page, 'get GameManager Gamemanager levelGo')).value !== null,
                    'the shared level on screen', { log });
  assert.ok((await drive(page, 'prefs')).prefs['OV_SharedLevel_' + id], 'the downloaded code is kept for offline play');
  assert.equal((await drive(page, 'find UICanvas/UISharedLevels')).active, false);
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
  await page.browserContext().close();
});

test('the service read last stands while the page\'s site cannot be reached; an address that is no web one names none',
  { skip }, async () => {
    // A site of its own, closed midway (the service stays up).
    const copy = join(scratch, 'www-closing');
    cpSync(join(scratch, 'www'), copy, { recursive: true });
    const closing = await serve(copy);
    const base = baseOf(closing);
    const listing = async (page) => {
      await replay(page, ['frames 128', 'click ' + consentAccept,
                          'click "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"', 'frames 10',
                          'shared list newest 0']);
      // Asked of a service, the listing is loading at first; with none, it is offline at once.
      const asked = (await drive(page, 'shared listing')).state;
      let state;
      await framesUntil(page, async () => (state = (await drive(page, 'shared listing')).state) !== 'loading',
                        'an answer to the listing');
      return [asked, state];
    };
    const page = await freshPage(session.browser);
    await page.setViewport({ width: 1280, height: 720 });
    await openGame(page, base, '?drive&size=1280x720');
    await offlineCopyReady(page);
    await closing.closeAll();
    await openGame(page, base, '?drive&size=1280x720');  // from the offline copy
    assert.deepEqual(await listing(page), ['loading', 'ready'], 'the address read on the visit before was not kept');
    await page.browserContext().close();

    // An operator's typo or worse: not an http(s) address is no service, and says so.
    const bad = join(scratch, 'www-bad');
    cpSync(join(scratch, 'www'), bad, { recursive: true });
    writeFileSync(join(bad, 'leaderboard.json'), JSON.stringify({ url: 'javascript:alert(1)' }));
    const badSite = await serve(bad);
    try {
      const other = await freshPage(session.browser);
      await other.setViewport({ width: 1280, height: 720 });
      const said = [];
      await openGame(other, baseOf(badSite), '?drive&size=1280x720&no-offline', said);
      assert.deepEqual(await listing(other), ['offline', 'offline'], 'a request went out');
      assert.ok(said.some((l) => l.includes('leaderboard.json: "url" is not an http(s) address')), said.join('\n'));
      await other.browserContext().close();
    } finally {
      await badSite.closeAll();
    }
  });
