// Frame time of level 1 in headless Chromium (WebGL, drawn by SwiftShader on this machine's CPU)
// beside the desktop game's software renderer, both drawing every frame of the level 1 trace at
// 1280x720 (different renderers: a scale, not a target); also the download as a browser taking
// brotli, one taking gzip and one taking neither gets it, and how long the home screen takes to
// show. Needs build/release/orvantis and the web build.
//   node bench/web/frame_time.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { drive, openGame, repo, start, traceLines, webBuild } from '../../tests/web/browser.mjs';

const lines = traceLines(1);
const frameCount = lines.reduce((n, l) => n + (Number((/^frames (\d+)$/.exec(l.trim()) || [])[1]) || 0), 0);

function desktopSeconds(script) {
  const dir = mkdtempSync(join(tmpdir(), 'orvantis-bench-'));
  try {
    const file = join(dir, 'run.drive');
    writeFileSync(file, script);
    const started = process.hrtime.bigint();
    execFileSync(join(repo, 'build', 'release', 'orvantis'),
                 ['--headless', '--render-every-frame', '--data-dir', join(dir, 'data'), '--script', file],
                 { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'offscreen' } });
    return Number(process.hrtime.bigint() - started) / 1e9;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The desktop's start-up (scene, fonts, first frame) is taken off by a run that stops at once.
const best = (f) => Math.min(f(), f(), f());
const desktopMs = (best(() => desktopSeconds(lines.join('\n'))) - best(() => desktopSeconds('frames 1\n'))) * 1000 / frameCount;

const session = await start();
let webMs, homeMs;
try {
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await openGame(page, session.base, '?drive&size=1280x720&render-every-frame');
  const started = Date.now();
  for (const l of lines) await drive(page, l);
  webMs = (Date.now() - started) / frameCount;
  await page.close();
  const home = await session.browser.newPage();
  await home.setViewport({ width: 2340, height: 1080 });
  const opened = Date.now();
  await openGame(home, session.base, '');
  await home.waitForFunction(() => JSON.parse(window.orvantis.drive('find UICanvas/UIMain')).active === true);
  homeMs = Date.now() - opened;
} finally {
  await session.close();
}
// Each served file as it goes out with ENCODING's copy (.br, .gz) where there is one.
const served = (suffix) => readdirSync(webBuild).filter((f) => !/\.(br|gz)$/.test(f)).reduce((n, f) => {
  const packed = join(webBuild, f + suffix);
  return n + statSync(suffix && existsSync(packed) ? packed : join(webBuild, f)).size;
}, 0);
console.log(JSON.stringify({
  frames: frameCount,
  desktopMsPerFrame: +desktopMs.toFixed(3),
  chromiumMsPerFrame: +webMs.toFixed(3),
  ratio: +(webMs / desktopMs).toFixed(2),
  downloadBytes: { brotli: served('.br'), gzip: served('.gz'), plain: served('') },
  homeScreenMs: homeMs,
}));
