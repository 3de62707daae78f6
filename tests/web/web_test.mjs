// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build played in Debian's headless Chromium: the page is loaded from a local
// server, driven with real key and pointer events, read back through its test hook
// (`?test`), saved, reloaded and restored from IndexedDB, and its frames compared pixel
// for pixel with the headless runner's shots of the same steps.
//
//   node web_test.mjs --site build-web/site --dist build/dist [--figures] [--window W,H]
//
// --figures also measures load times, processor use and key-to-frame latency and prints
// them (nothing is asserted of them but that they could be measured).
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';
import {pageComforts} from './page_comforts_test.mjs';
import {optionsOverlay} from './options_overlay_test.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const site = path.resolve(option('--site') || 'build-web/site');
const dist = path.resolve(option('--dist') || 'build/dist');
const figures = args.includes('--figures');
// The browser window's inner size: 800 x 600 shows the picture between whole multiples.
const [windowW, windowH] = (option('--window') || '800,600').split(',').map(Number);
const W = 640, H = 480;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'morvant-web-'));
const failures = [];

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, probe, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

// --- The headless runner's side ------------------------------------------------------

const dataFiles = ['MORVANT.TBL', 'MORVANT.MIS', 'MORVANT.DAT', 'MORVANT.PS1', 'MORVANT.PS2',
                   'MORVANT.PS3', 'MORVANT.FSD', 'MORVANT.HDR', 'CTVOICE.DRV', 'PCVOICE.DRV',
                   'GEVOICE.DRV'];

// A game directory as the first ./play lays it out (setup's defaults), plus `extra` files.
function gameDirectory(name, extra = {}) {
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir);
  for (const f of [...dataFiles, 'MORVANT.SUP', 'MORVANT.OVL']) fs.copyFileSync(path.join(dist, f), path.join(dir, f));
  try {
    execFileSync('./MORVANT.SUP', {cwd: dir, stdio: ['ignore', 'ignore', 'inherit']});
  } catch (e) {
    if (e.status !== 20) throw e;
  }
  for (const [file, bytes] of Object.entries(extra)) fs.writeFileSync(path.join(dir, file), bytes);
  return dir;
}

// Runs the launcher under the runner with `script`; gives the shots it wrote and the
// states it dumped, by name.
function runnerShots(name, script, extra) {
  const dir = gameDirectory(name, extra);
  const written = (statement) => [...script.matchAll(new RegExp(`^${statement} (\\S+)$`, 'gm'))].map((m) => m[1]);
  fs.writeFileSync(path.join(dir, 'steps.script'), script);
  execFileSync(path.join(dist, 'morvant-headless'),
               ['--program', 'launcher', '--dir', dir, '--script', path.join(dir, 'steps.script'),
                '--clock', '08:00:00', '--date', '2027-03-15'], {cwd: dir});
  const read = (f) => fs.readFileSync(path.join(dir, f));
  return Object.fromEntries([...written('shot').map((f) => [f, PNG.sync.read(read(f))]),
                             ...written('dump').map((f) => [f, JSON.parse(read(f))])]);
}

// --- The page's side ---------------------------------------------------------------------

async function serve() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', site], {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(d.toString());
      if (m) resolve(+m[1]);
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
  return {server, base: `http://127.0.0.1:${port}`};
}

async function launch() {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 `--user-data-dir=${path.join(scratch, 'profile')}`, `--window-size=${windowW},${windowH}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: flags,
                           defaultViewport: {width: windowW, height: windowH}});
}

// Everything the page says or asks for, so that errors and foreign requests fail the test.
function watch(page, base, log) {
  page.on('console', (m) => log.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => log.push({type: 'error', text: `page error: ${e.message}`}));
  page.on('request', (r) => {
    if (!r.url().startsWith(base + '/') && !r.url().startsWith('data:')) {
      log.push({type: 'error', text: `request off the page's origin: ${r.url()}`});
    }
  });
  page.on('requestfailed', (r) => log.push({type: 'error', text: `failed: ${r.url()}`}));
  page.on('response', (r) => {
    if (r.status() >= 400) log.push({type: 'error', text: `${r.status()} ${r.url()}`});
  });
}

const state = (page) => page.evaluate(() => window.morvantTest && window.morvantTest.state());
const frame = async (page) =>
  Buffer.from(await page.evaluate(() => Array.from(window.morvantTest.frame())));

// How many pixels of the page's frame differ from a runner's shot.
function differing(rgba, png) {
  let n = 0;
  for (let i = 0; i < W * H; ++i) {
    if (rgba[4 * i] !== png.data[4 * i] || rgba[4 * i + 1] !== png.data[4 * i + 1] ||
        rgba[4 * i + 2] !== png.data[4 * i + 2]) ++n;
  }
  return n;
}

async function waitForFrame(page, png, what, ms = 8000) {
  let last = -1;
  try {
    await until(what, async () => (last = differing(await frame(page), png)) === 0, ms);
    return true;
  } catch {
    const file = path.join(scratch, `${what.replace(/\W+/g, '_')}.png`);
    const png = new PNG({width: W, height: H});
    (await frame(page)).copy(png.data);
    fs.writeFileSync(file, PNG.sync.write(png));
    console.log(`     ${last} pixels differ; the page's frame is in ${file}`);
    return false;
  }
}

async function atOperatingScreen(page) {
  return until('the operating screen', async () => {
    const s = await state(page);
    return s && typeof s.msgText === 'string' && s.msgText.includes('ENTER CREW') ? s : null;
  });
}

// A screen pixel to a page position through the page's own scaling.
async function pagePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const shown = [...document.querySelectorAll('#screen canvas')].find((c) => !c.hidden);
    const r = shown.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480];
  }, x, y);
}
async function click(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.click(px, py);  // press and release with no hold between them
}

// --- The cases ---------------------------------------------------------------------------

async function firstVisit(browser, base, refs, figuresOut) {
  const page = await browser.newPage();
  const log = [];
  watch(page, base, log);
  if (figures) await page.evaluateOnNewDocument(countWakeUps);
  const started = Date.now();
  await page.goto(`${base}/?test`);
  await until('the first frame', () => page.evaluate(() => window.morvantTest?.page.frames > 0));
  check(await waitForFrame(page, refs['title.png'], 'the title'), 'the title, as the runner shows it');
  const titleAt = await page.evaluate(() => performance.now());
  let s = await atOperatingScreen(page);
  const operatingAt = await page.evaluate(() => performance.now());
  figuresOut.firstFrameMs = await page.evaluate(() => window.morvantTest.page.firstFrameAt);
  figuresOut.titleToOperatingMs = operatingAt - titleAt;
  figuresOut.loadWallMs = Date.now() - started;
  check(s.crewId === '' && s.assignmentNo.length > 0, 'the game starts with no crew on a first visit');
  const settings = await page.evaluate(() =>
    new TextDecoder().decode(Module.FS.readFile('/game/MORVANT.INI')));
  const firstPlay = fs.readFileSync(path.join(scratch, 'title', 'MORVANT.INI'), 'latin1');
  const noPath = (text) => text.replace(/^IPATH=.*$/m, '');
  check(noPath(settings) === noPath(firstPlay), 'a first visit gets the settings of the first ./play');

  await page.keyboard.type('abc');
  await page.keyboard.press('Enter');
  s = await until('the crew', async () => ((s = await state(page)).crewId === 'ABC' ? s : null));
  check(s.crewId === 'ABC', 'typed letters enter the crew identification');

  const car = s.trainLeftCar;
  const before = s.vehSegment[car];
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
  s = await until('the train to move', async () =>
    ((s = await state(page)).vehSegment[car] !== before ? s : null));
  check(s.vehSegment[car] !== before, 'Right arrow moves the train');

  // Once the train stands, the operations loop waits for input between its passes, and
  // the switch's cursor blinks waiting for the next key: a key ends either wait.
  await sleep(500);
  const cutShort = await page.evaluate(() => window.morvantTest.page.waitsCutShort);
  await page.keyboard.press('s');
  await page.keyboard.press('g');
  s = await until('a switch thrown', async () => ((s = await state(page)).lastSwitch > 0 ? s : null));
  check(s.lastSwitch > 0, 'S and G throw a switch');
  check(await page.evaluate((n) => window.morvantTest.page.waitsCutShort > n, cutShort),
        'a key ends the program\'s wait for input at once');

  // The pointer lands on the screen pixel under it, through the page's scaling.
  for (const [x, y] of [[0, 0], [639, 479], [320, 240], [123, 457], [638, 1]]) {
    const [px, py] = await pagePoint(page, x, y);
    await page.mouse.move(px, py);
    const at = await until(`the pointer at ${x},${y}`, async () => {
      const p = await page.evaluate(() => window.morvantTest.pointer());
      return p[0] === x && p[1] === y ? p : null;
    }, 2000).catch(() => page.evaluate(() => window.morvantTest.pointer()));
    check(at[0] === x && at[1] === y, `the pointer over screen pixel ${x},${y} reads ${at}`);
  }

  await page.keyboard.press('h');
  const heard = await until('the whistle', () =>
    page.evaluate(() => window.morvantTest.page.sound.clipsHeard > 0), 3000).catch(() => false);
  check(heard, 'after a key the whistle (H) plays through Web Audio');

  // The MOVE -> button, then a switch in the picture, each by a click with no hold.
  const moved = s.vehSegment[car];
  await click(page, 3 + 49 * 9 + 23, 432);
  s = await until('the button to move the train', async () =>
    ((s = await state(page)).vehSegment[car] !== moved ? s : null));
  check(s.vehSegment[car] !== moved, 'a click on a button acts');
  // Which switches the game lets the train's crew throw depends on the assignment drawn;
  // the switches in the window are tried until one is thrown.
  let thrown = null;
  for (const target of switchesOnScreen(s)) {
    await click(page, target.x, target.y);
    const after = await until(`switch ${target.sw} thrown`, async () => {
      const now = await state(page);
      return now.swState[target.sw] !== target.was ? now : null;
    }, 700).catch(() => null);
    if (after) {
      thrown = target.sw;
      s = after;
      break;
    }
  }
  check(thrown !== null, `a click on a switch in the picture throws it (switch ${thrown})`);

  await page.keyboard.press('m');
  await sleep(300);
  await page.keyboard.press('s');
  const kept = await until('the saved file in IndexedDB', () => page.evaluate(() => {
    const t = window.morvantTest;
    try {
      return t.page.filesKept > 1 && Array.from(Module.FS.readFile('/saved/ABC.SAV'));
    } catch { return null; }
  }));
  check(kept.length > 0, 'the menu saves ABC.SAV and it is written to IndexedDB');
  if (figures) await measure(page, figuresOut);
  const errors = log.filter((m) => m.type === 'error');
  check(errors.length === 0, `no error on the console (${errors.map((m) => m.text).join('; ')})`);
  await page.close();
  return Buffer.from(kept);
}

// The switches the window shows with their points free: hit points in screen pixels.
function switchesOnScreen(s) {
  const found = [];
  for (let sw = 1; sw <= s.switchCount; ++sw) {
    const seg = s.swPoints[sw];
    const x = (Math.trunc((s.swHitX[sw] + s.segX[seg]) / 2) - s.scrollCol) * 8;
    const y = s.swHitY[sw] + 160;
    if (x >= 16 && x <= 620 && !s.segOccupant[seg]) found.push({sw, x, y, was: s.swState[sw]});
  }
  return found;
}

const minutes = (st) => st.clockHour * 60 + st.clockMinute;

// The runner's shot of the restored assignment under the menu, opened `minute` (of the
// game's day) or null when no wait reaches it: the runner's time is virtual, so the
// minute a wait reaches is the same in every run, and each try corrects the wait by the
// minutes it was off.
function runnerAtMinute(minute, saved) {
  const at = (wait) => runnerShots(`restore-${wait}`, [
    'wait 2.5', 'type xyz', 'key Enter', 'wait 0.5', 'key M', 'wait 0.3', 'key R', 'wait 0.3',
    'key Enter', `wait ${wait}`, 'key M', 'wait 0.5', 'dump restored_menu.json',
    'shot restored_menu.png'].join('\n') + '\n', {'ABC.SAV': saved});
  let wait = 0.3;
  for (let tries = 0; tries < 4; ++tries) {
    const shots = at(wait);
    const late = minute - minutes(shots['restored_menu.json']);
    if (late === 0) return shots;
    wait = Math.max(0.05, wait + late);
  }
  return null;
}

async function restoreAfterReload(browser, base, saved) {
  const page = await browser.newPage();
  const log = [];
  watch(page, base, log);
  await page.goto(`${base}/?test`);
  let s = await atOperatingScreen(page);
  check(s.crewId === '', 'the reloaded page starts at the crew entry');
  await page.keyboard.type('xyz');
  await page.keyboard.press('Enter');
  await until('the new crew', async () => (await state(page)).crewId === 'XYZ');
  await page.keyboard.press('m');
  await sleep(300);
  await page.keyboard.press('r');
  await sleep(300);
  await page.keyboard.press('Enter');
  s = await until('the restored crew', async () => ((s = await state(page)).crewId === 'ABC' ? s : null));
  check(s.crewId === 'ABC', 'RESTORE brings ABC.SAV back from IndexedDB after a reload');
  // The menu stops the game clock, which runs in real time on the page: it is asked for
  // after the restored assignment's clock has ticked, and the runner is then made to open
  // the menu at the same game minute, however long the page took.
  const operating = async () => {
    const now = await state(page);
    return now.cmd === 0 && now.inputReady ? now : null;
  };
  const restored = await until('operations', operating);
  await until('a tick of the clock', async () => {
    const now = await operating();
    return now && minutes(now) !== minutes(restored);
  });
  await page.keyboard.press('m');
  const atMenu = await until('the menu', async () => {
    const now = await state(page);
    return now.clockEvent === 'off' ? now : null;
  });
  const refs = runnerAtMinute(minutes(atMenu), saved);
  check(refs !== null, `the runner reaches the page's game time ${atMenu.clockHour}:${atMenu.clockMinute}`);
  if (refs) {
    check(await waitForFrame(page, refs['restored_menu.png'], 'the restored assignment', 3000),
          'the restored assignment under the menu, pixel for pixel as the runner shows it');
  }
  const errors = log.filter((m) => m.type === 'error');
  check(errors.length === 0, `no error on the console after the reload (${errors.map((m) => m.text).join('; ')})`);
  await page.close();
}

// --- Figures -----------------------------------------------------------------------------

async function rendererCpuSeconds(browser) {
  const cdp = await browser.target().createCDPSession();
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.filter((p) => p.type === 'renderer').reduce((t, p) => t + p.cpuTime, 0);
}

// In the page, before its scripts: every timer that fires and every key event wakes the
// tab; each is counted, with the frames drawn.
function countWakeUps() {
  const counts = window.morvantWakeUps = {timers: 0, keys: 0};
  const setTimeout_ = window.setTimeout;
  window.setTimeout = function (f, ...rest) {
    return setTimeout_.call(window, function () { ++counts.timers; return f.apply(this, arguments); }, ...rest);
  };
  document.addEventListener('keydown', () => ++counts.keys, {capture: true});
}

// Wake-ups and frames of the page per second while `during` runs for `seconds`.
async function rates(page, seconds, during) {
  const read = () => page.evaluate(() => ({...window.morvantWakeUps, frames: window.morvantTest.page.frames}));
  const before = await read();
  await during();
  const after = await read();
  return Object.fromEntries(Object.keys(after).map((k) => [k, (after[k] - before[k]) / seconds]));
}

async function measure(page, out) {
  // Back to operations from the save's message.
  await page.keyboard.press('Escape');
  await sleep(1000);
  const browser = page.browser();
  let t0 = await rendererCpuSeconds(browser);
  out.idlePerSecond = await rates(page, 10, () => sleep(10000));
  out.idleCpuPercent = (await rendererCpuSeconds(browser) - t0) / 10 * 100;

  // A held arrow: key repeats at 30 a second, as a PC's keyboard gives them.
  const cdp = await page.createCDPSession();
  const key = {key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39};
  t0 = await rendererCpuSeconds(browser);
  out.heldArrowPerSecond = await rates(page, 10, async () => {
    await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
    const until_ = Date.now() + 10000;
    while (Date.now() < until_) {
      await sleep(33);
      await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', autoRepeat: true, ...key});
    }
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  });
  out.heldArrowCpuPercent = (await rendererCpuSeconds(browser) - t0) / 10 * 100;

  // Key to changed canvas: the key event's time stamp to the frame it caused.
  await sleep(1000);
  const latencies = [];
  for (const code of ['ArrowLeft', 'ArrowRight', 'ArrowLeft', 'ArrowRight', 'ArrowLeft',
                      'ArrowRight', 'ArrowLeft', 'ArrowRight']) {
    await page.evaluate(() => {
      window.keyAt = -1;
      document.addEventListener('keydown', (e) => { window.keyAt = e.timeStamp; }, {once: true, capture: true});
    });
    const framesBefore = await page.evaluate(() => window.morvantTest.page.frames);
    await page.keyboard.press(code);
    const ms = await until('the frame after a key', () => page.evaluate((n) => {
      const p = window.morvantTest.page;
      return p.frames > n && window.keyAt >= 0 ? p.lastFrameAt - window.keyAt : null;
    }, framesBefore), 3000).catch(() => null);
    if (ms !== null) latencies.push(ms);
    await sleep(400);
  }
  latencies.sort((a, b) => a - b);
  out.keyToFrameMs = latencies;
  await cdp.detach();
}

function sizes() {
  const files = fs.readdirSync(site).sort();
  return Object.fromEntries(files.map((f) => {
    const bytes = fs.readFileSync(path.join(site, f));
    return [f, {bytes: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length}];
  }));
}

// The game directories go whatever the outcome; a failed run keeps only the frames it
// wrote, for a look at what differed.
function cleanUp() {
  if (failures.length === 0) {
    fs.rmSync(scratch, {recursive: true, force: true});
    return;
  }
  for (const entry of fs.readdirSync(scratch, {withFileTypes: true})) {
    if (entry.isDirectory()) fs.rmSync(path.join(scratch, entry.name), {recursive: true, force: true});
  }
  console.log(`     the frames of what failed are in ${scratch}`);
}

// --- Main --------------------------------------------------------------------------------

const refs = runnerShots('title', 'wait 0.6\nshot title.png\n');
const {server, base} = await serve();
const browser = await launch();
const figuresOut = {};
let timer;
try {
  timer = setTimeout(() => {
    check(false, 'the test ran out of time');
    cleanUp();
    process.exit(1);
  }, 300000);
  const saved = await firstVisit(browser, base, refs, figuresOut);
  await restoreAfterReload(browser, base, saved);
  const helpers = {check, until, sleep, state, frame, pagePoint, atOperatingScreen, watch,
                   scratch, figures: figures && figuresOut, rendererCpuSeconds};
  await pageComforts(browser, base, helpers);
  // Last: it changes the options this browser keeps (and puts them back).
  await optionsOverlay(browser, base, helpers);
  const files = sizes();
  const total = Object.values(files).reduce((t, f) => t + f.gzip, 0);
  check(Object.keys(files).join(' ') === 'index.html morvant.data morvant.js morvant.wasm',
        'the folder holds index.html, morvant.js, morvant.wasm and morvant.data');
  check(total <= 1024 * 1024, `the folder sends ${total} bytes gzip-compressed (at most 1 MB)`);
  if (figures) console.log('figures ' + JSON.stringify({files, gzipTotal: total, ...figuresOut}));
} catch (e) {
  check(false, e.message);
} finally {
  clearTimeout(timer);
  await browser.close();
  server.kill();
}
cleanUp();
console.log(failures.length ? `${failures.length} failed` : 'all passed');
process.exit(failures.length ? 1 : 0);
