// The browser test: plays the WebAssembly build (build/web, from tools/build-web) in
// Debian's Chromium, headless with its software WebGL, through playwright-core
// (which drives the installed browser and downloads none). Touches go in as the
// DevTools protocol's touch events, so the page sees what a phone's screen sends.
//
//   node tests/web/browser-test.mjs [--shots DIR]
//
// Ends with "N passed, M failed"; the exit code is 1 when anything failed.
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : path.join(root, 'build', 'web-test');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
fs.mkdirSync(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  return ok;
}

async function startServer() {
  const port = 18000 + (process.pid % 1000);
  const server = spawn(process.execPath, [path.join(root, 'tools', 'serve-web'), '--port', String(port)],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.once('data', resolve);
    server.once('exit', code => reject(new Error(`serve-web stopped with ${code}`)));
  });
  return { server, url: `http://localhost:${port}/` };
}

// The game's own view of itself (src/app/PageState.cpp).
const state = page => page.evaluate(() => JSON.parse(UTF8ToString(_robotforms_state())));
const ui = page => page.evaluate(() => {
  const u = JSON.parse(UTF8ToString(_robotforms_ui()));
  const c = document.getElementById('canvas');
  const [rw, rh] = u.reference;
  // Reference canvas (origin bottom-left) to page pixels.
  return u.items.map(i => ({
    name: i.name, label: i.label,
    x: (i.x + i.w / 2) / rw * c.clientWidth,
    y: (1 - (i.y + i.h / 2) / rh) * c.clientHeight,
    w: i.w / rw * c.clientWidth, h: i.h / rh * c.clientHeight,
  }));
});

async function waitFor(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await test();
    if (last) return last;
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

const findItem = (items, label) => items.find(i => i.label === label || i.name === label);

class Fingers {
  constructor(cdp) { this.cdp = cdp; }
  send(type, points) { return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points }); }
  async tap(x, y) {
    await this.send('touchStart', [{ x, y, id: 1 }]);
    await new Promise(r => setTimeout(r, 80));
    await this.send('touchEnd', []);
    await new Promise(r => setTimeout(r, 150));
  }
  // Presses at (x, y), slides by (dx, dy) and holds there for `ms`.
  async drag(x, y, dx, dy, ms) {
    await this.send('touchStart', [{ x, y, id: 2 }]);
    for (let i = 1; i <= 10; i++) {
      await this.send('touchMove', [{ x: x + dx * i / 10, y: y + dy * i / 10, id: 2 }]);
      await new Promise(r => setTimeout(r, 16));
    }
    await new Promise(r => setTimeout(r, ms));
    await this.send('touchEnd', []);
  }
}

// The item once it is on screen and has stopped moving (menus slide in).
async function settled(page, label, seconds = 20) {
  let before = null;
  return waitFor(`"${label}" on screen`, async () => {
    const item = findItem(await ui(page), label);
    const size = page.viewportSize();
    const still = item && before && Math.abs(item.x - before.x) < 1 && Math.abs(item.y - before.y) < 1;
    before = item;
    if (!item || !still) return null;
    return item.x > 0 && item.y > 0 && item.x < size.width && item.y < size.height ? item : null;
  }, seconds);
}

async function tapLabel(page, fingers, label, seconds = 20) {
  const item = await settled(page, label, seconds);
  await fingers.tap(item.x, item.y);
  return item;
}

// A screenshot that shows a scene: many colours, not one flat fill.
async function picture(page, file) {
  const png = await page.screenshot({ path: file });
  return page.evaluate(async data => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4 * 97) colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
    return colours.size;
  }, png.toString('base64'));
}

async function main() {
  if (!fs.existsSync(path.join(root, 'build', 'web', 'index.html'))) {
    console.log('FAIL the browser build is missing (run tools/build-web)');
    console.log('0 passed, 1 failed');
    process.exit(1);
  }
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'robotforms-chromium-'));
  const launchArgs = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
  ];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args: launchArgs,
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    viewport: { width: 1280, height: 720 }, hasTouch: true,
  });
  const errors = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (process.env.VERBOSE) console.log(`page: ${m.text()}`); });
    const fingers = new Fingers(await context.newCDPSession(page));

    const started = Date.now();
    await page.goto(url);
    const first = await page.waitForFunction(() => window.Module && Module.rfFirstFrame, null, { timeout: 60000 })
      .then(h => h.jsonValue()).catch(() => null);
    check('page loads and shows a first frame', first !== null,
          first !== null ? `first frame ${Math.round(first)} ms after navigation start, ${Date.now() - started} ms wall` : errors.join('; '));
    if (first === null) return;

    const title = await picture(page, path.join(shots, 'title.png'));
    check('the title appears', (await state(page)).scene === 'Startup' && title > 2, `${title} colours`);
    const agree = await waitFor('the consent dialog', async () => findItem(await ui(page), 'I AGREE'), 30).catch(() => null);
    check('the consent dialog appears', agree !== null);
    if (!agree) return;
    await picture(page, path.join(shots, 'consent.png'));

    await fingers.tap(agree.x, agree.y);
    const menu = await waitFor('the menu', async () => (await state(page)).scene === 'MainMenu', 30).catch(() => false);
    check('a touch on I AGREE reaches the menu', menu, JSON.stringify(await state(page)));
    if (!menu) return;
    // The day's reward brings coins to the save; the reload below must keep them.
    await tapLabel(page, fingers, 'CLAIM');
    const coins = await waitFor('the reward\'s coins', async () => (await state(page)).coins || 0, 10).catch(() => 0);
    check('claiming the daily reward by touch adds coins', coins > 0, `${coins} coins`);
    await tapLabel(page, fingers, 'X');

    // Menu to level by touches: PLAY, the classic mode, its first level, PLAY; a
    // simulated ad may show on the way, closed with its X.
    for (const label of ['PLAY', 'CLASSIC', 'SELECT', 'LevelButton_1', 'PLAY']) {
      const item = await waitFor(`"${label}"`, async () => {
        const items = await ui(page);
        if (!findItem(items, label) && findItem(items, 'X') && items.length === 1) {
          const x = findItem(items, 'X');
          await fingers.tap(x.x, x.y);
          return null;
        }
        return settled(page, label, 2).catch(() => null);
      }, 30);
      await fingers.tap(item.x, item.y);
    }
    const level = await waitFor('the level', async () => {
      const s = await state(page);
      if (s.scene === 'GamePlay' && s.player) return s;
      const items = await ui(page);
      const x = findItem(items, 'X');
      if (x && items.length === 1) await fingers.tap(x.x, x.y);
      return null;
    }, 60).catch(() => null);
    check('a level starts from touches on the menu', level !== null, level ? `level ${level.level}, ${level.mode}` : JSON.stringify(await state(page)));
    if (!level) return;

    // The level opens with its objective; OK starts the play.
    await tapLabel(page, fingers, 'OK', 10).catch(() => {});
    await new Promise(r => setTimeout(r, 500));
    const pad = await settled(page, 'Joystick', 20).catch(() => null);
    const before = (await state(page)).player;
    if (pad) await fingers.drag(pad.x, pad.y, 0, -pad.h * 0.4, 1500);
    const after = (await state(page)).player;
    const moved = before && after ? Math.hypot(after[0] - before[0], after[2] - before[2]) : 0;
    check('the joystick moves the robot', pad !== null && moved > 0.5,
          `moved ${moved.toFixed(2)} m from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);

    // Enemies find their way over the level's navigation mesh: one of them walks.
    const firstSeen = (await state(page)).enemies || [];
    const walked = await waitFor('an enemy to move', async () => {
      const now = (await state(page)).enemies || [];
      const far = Math.max(0, ...now.map((p, i) => firstSeen[i] ? Math.hypot(p[0] - firstSeen[i][0], p[2] - firstSeen[i][2]) : 0));
      return far > 1 ? far : null;
    }, 20).catch(() => null);
    check('enemies move over the navigation mesh', walked !== null,
          walked !== null ? `one moved ${walked.toFixed(1)} m of ${firstSeen.length}` : `${firstSeen.length} enemies, none moved`);

    const colours = await picture(page, path.join(shots, 'level.png'));
    check('a screenshot shows the level', colours > 30, `${colours} colours in ${path.join(shots, 'level.png')}`);

    // A hidden tab takes the desktop's focus-loss path: the level pauses at once.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const hidden = await state(page);
    check('a hidden tab pauses the level', hidden.outcome === 'paused', `outcome ${hidden.outcome}`);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });

    // Saves reach IndexedDB after each write; then a reload starts from them.
    const flushed = await waitFor('the saves flushed', () => page.evaluate(() => Module.rfSaves && !Module.rfSaves.busy && Module.rfSaves.flushed), 10).catch(() => 0);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.rfFirstFrame, null, { timeout: 60000 });
    let consentAgain = false;
    const back = await waitFor('the menu after the reload', async () => {
      const items = await ui(page);
      if (findItem(items, 'I AGREE')) consentAgain = true;
      const s = await state(page);
      return s.scene === 'MainMenu' ? s : null;
    }, 40).catch(() => null);
    check('a reload keeps the consent', back !== null && !consentAgain, `${flushed} flushes before the reload`);
    check('a reload keeps the saved coins', back !== null && back.coins === coins, `${back ? back.coins : '?'} of ${coins}`);
  } finally {
    if (errors.length) console.log(`page errors: ${errors.join('; ')}`);
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed > 0 ? 1 : 0;
  }
}

main().catch(e => {
  console.log(`FAIL the browser test stopped: ${e.message}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
