// Starting Debian's Chromium headless for the web tests and benchmarks, and talking to the game
// in a page through its drive() function.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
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
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// Opens the game at QUERY in PAGE and waits until drive() answers; the console goes to LOG.
export async function openGame(page, base, query = '', log = []) {
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.orvantis !== undefined, { timeout: 60000 });
  return Date.now() - started;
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

export function haveWebBuild() { return existsSync(join(webBuild, 'index.html')); }
