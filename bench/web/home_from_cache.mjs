// Home from the offline copy, the way a phone's later visit opens it: a 2340x1080 page whose
// worker and cache are in place, opened again and again. Each visit is split into where its time
// goes: the page's script until the module starts (the data package read, the wasm instantiated
// from the cached, compiled module), the module's start until the game's loop runs (the saved
// data read from IndexedDB, the game's start), and the loop's first frames until home shows
// (their pictures made or read back). Visits with the pictures kept from the visit before are
// interleaved with visits that find none: medians and the worst of VISITS of each (default 9).
//   node bench/web/home_from_cache.mjs [VISITS]
import { drive, freshPage, home, offlineCopyReady, openGame, start } from '../../tests/web/browser.mjs';

const visits = Number(process.argv[2] || 9);
const session = await start();
const rows = [];
try {
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 2340, height: 1080 });
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('orvantis-ready', () => { window.readyAt = performance.now(); });
  });
  await openGame(page, session.base);
  await offlineCopyReady(page);
  for (let i = 0; i < 2 * visits; i++) {
    // Interleaved: every other visit finds no pictures kept (their folder in the browser's
    // storage deleted before it) and makes them as a first visit does.
    const kept = i % 2 === 1;
    if (!kept) await page.evaluate(() => { indexedDB.deleteDatabase('/rasters'); });
    await page.goto(session.base);
    await page.waitForFunction(() => window.orvantis !== undefined, { timeout: 60000, polling: 5 });
    await page.waitForFunction(() => JSON.parse(window.orvantis.drive('find UICanvas/UIMain')).active ||
                                     JSON.parse(window.orvantis.drive('find ConsentDialog')).active,
                               { timeout: 30000, polling: 5 });
    const t = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      const script = performance.getEntriesByType('resource').find((r) => /orvantis\.[0-9a-f]+\.js$/.test(r.name));
      const f = window.orvantis.frameTimes;
      const first = Array.from(f.samples.slice(0, Math.min(f.count, 5)));
      return { home: performance.now(), ready: window.readyAt, script: script ? script.responseEnd : NaN,
               firstFrames: first, domDone: nav.domContentLoadedEventEnd };
    });
    rows.push({ ...t, kept });
    await new Promise((r) => setTimeout(r, 3500));  // the pictures made are in the storage
  }
  const { usage } = await page.evaluate(() => navigator.storage.estimate());
  console.log(`the page's storage in use (offline copy, data, pictures): ${(usage / 1048576).toFixed(1)} MB`);
} finally {
  await session.close();
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const worst = (xs) => Math.max(...xs);
const show = (name, xs) => console.log(`${name.padEnd(44)} median ${median(xs).toFixed(0).padStart(5)} ms   worst ${worst(xs).toFixed(0).padStart(5)} ms`);
for (const kept of [false, true]) {
  const of = rows.filter((r) => r.kept === kept);
  console.log(kept ? 'pictures read back from the storage:' : 'pictures made again (none kept):');
  show('  navigation to home', of.map((r) => r.home));
  show('  navigation to the game script in', of.map((r) => r.script));
  show('  navigation to the game loop running', of.map((r) => r.ready));
  show('  game loop running to home', of.map((r) => r.home - r.ready));
  show('  first frame of the loop', of.map((r) => r.firstFrames[0] || 0));
}
const ratio = median(rows.filter((r) => r.kept).map((r) => r.home)) / median(rows.filter((r) => !r.kept).map((r) => r.home));
console.log(`home, read back / made again: ${ratio.toFixed(2)}`);
