// The editor's Publish in the page: the solver that proves a made level passable runs in slices,
// one a frame, on the page's only thread (no worker threads in the web build). This measures the
// main thread's milliseconds a frame while it searches, beside the same screen idle, and how
// long the search takes, at 2340x1080: the fixture level of the service tests (one section of
// world 2, spikes on the floor) and a level of three such sections.
//   node bench/web/publish_solver.mjs
import { drive, freshPage, openEditor, openGame, start } from '../../tests/web/browser.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function frames(page, from) {
  return page.evaluate((c0) => {
    const t = window.orvantis.frameTimes;
    const out = [];
    for (let i = Math.max(c0, t.count - t.samples.length); i < t.count; i++) out.push(t.samples[i % t.samples.length]);
    return out;
  }, from);
}
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${s[s.length - 1].toFixed(2)} ms over ${s.length} frames`;
};

const session = await start();
try {
  const page = await freshPage(session.browser);
  await page.setViewport({ width: 2340, height: 1080 });
  await openGame(page, session.base, '?no-offline');
  await openEditor(page);
  for (const sections of [1, 3]) {
    for (const line of ['editor new 2', 'editor name Spike Walk']) await drive(page, line);
    for (let s = 2; s <= sections; s++) await drive(page, 'editor section add');
    for (let s = 1; s <= sections; s++) await drive(page, `editor place ${s} Spikes 0 -4.7`);
    await drive(page, `editor ring ${sections} 0`);
    await sleep(500);
    const idleFrom = await page.evaluate(() => window.orvantis.frameTimes.count);
    await sleep(1000);
    const idle = await frames(page, idleFrom);
    const from = await page.evaluate(() => window.orvantis.frameTimes.count);
    const started = Date.now();
    let status = await drive(page, 'editor publish');
    while (status.stage === 'solving') {
      await sleep(20);
      status = await drive(page, 'editor publish status');
    }
    const solving = await frames(page, from);
    console.log(`${sections} section(s): ${status.stage} after ${Date.now() - started} ms` +
                (status.refusal ? ` (${JSON.stringify(status.refusal)})` : ''));
    console.log(`  idle editor:     ${stats(idle)}`);
    console.log(`  while searching: ${stats(solving)}; the longest is frame ${solving.indexOf(Math.max(...solving)) + 1}`);
  }
} finally {
  await session.close();
}
