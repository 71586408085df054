// Text in every browser language: the page lays out and draws the first launch's consent dialog
// and the home screen as the desktop game does for the same region, at a phone's 800x360, so
// that no line runs past its box in the browser where it fits on the desktop (the page's fonts
// are cut to the game's characters; they must keep what the layout measures with).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { compare, consentAccept, drive, freshPage, openGame, repo, skipReason, start } from './browser.mjs';

const desktop = join(repo, 'build', 'release', 'orvantis');
const skip = skipReason() || (!existsSync(desktop) && 'no desktop build (cmake --preset release)');
// Browser language, and the region the page derives from it (the desktop is given that region).
const languages = [['en-US', 'USA'], ['ja-JP', 'JPN'], ['zh-CN', 'CHN'], ['ko-KR', 'KOR'], ['ar-EG', 'EGY'],
                   ['ru-RU', 'RUS'], ['de-DE', 'DEU']];
// As between the two renderers: a line wrapped elsewhere moves whole words, far more than this.
const far = 64, maxOffShare = 0.005, maxMean = 1.0;
// The consent dialog of a first launch, then home (a region of China's rules asks for a login
// first: the player goes on as a guest; elsewhere that click finds nothing, on both sides).
const states = [['consent dialog', ['frames 128']],
                ['home', [`click ${consentAccept}`, 'click "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel/GuestBtn"',
                          'frames 30']]];
let session;

before(async () => { if (!skip) session = await start(); });
after(async () => { if (session) await session.close(); });

/// The desktop's pictures of every state for REGION.
function desktopPictures(region, dir) {
  const script = join(dir, `${region}.drive`);
  const lines = states.flatMap(([, commands], i) => [...commands, `screenshot ${join(dir, `${region}-${i}.png`)}`]);
  writeFileSync(script, lines.join('\n') + '\n');
  try {
    execFileSync(desktop, ['--headless', '--size', '800x360', '--region', region, '--data-dir', join(dir, region),
                           '--script', script],
                 { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'offscreen' } });
  } catch { /* a click that found nothing ends the run non-zero; the pictures are there */ }
  return states.map((_, i) => readFileSync(join(dir, `${region}-${i}.png`)).toString('base64'));
}

test('the consent dialog and home are laid out as on the desktop in every browser language', { skip }, async (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'orvantis-text-'));
  const judge = await session.browser.newPage();
  try {
    for (const [language, region] of languages) {
      const page = await freshPage(session.browser);
      await page.setViewport({ width: 800, height: 360 });
      await page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, 'languages', { get: () => [l] });
        Object.defineProperty(navigator, 'language', { get: () => l });
      }, language);
      await openGame(page, session.base, '?drive&size=800x360&no-offline');
      const web = [];
      for (const [, commands] of states) {
        for (const c of commands) await drive(page, c);
        web.push(await page.screenshot({ encoding: 'base64' }));
      }
      await page.browserContext().close();
      const pictures = desktopPictures(region, dir);
      for (const [i, [name]] of states.entries()) {
        const r = await compare(judge, web[i], pictures[i], far);
        t.diagnostic(`${language} ${name}: ${JSON.stringify(r)}`);
        assert.ok(r.size && r.offShare <= maxOffShare && r.mean <= maxMean, `${language} ${name}: ${JSON.stringify(r)}`);
      }
    }
  } finally {
    await judge.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
