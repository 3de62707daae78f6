// SPDX-License-Identifier: GPL-3.0-or-later
// The page's comforts around the game, in the same browser as web_test.mjs: the pause
// (F9, the tab hidden, a tap to go on) with no time passing and no timer running, the
// F12 screenshot as a download of the picture, the close of the tab asking while an
// assignment runs, a scripted game controller, and a phone:
// taps as clicks, the on-screen keyboard's text for the crew entry, the picture fitting
// the screen held either way.
import fs from 'node:fs';
import path from 'node:path';
import {PNG} from 'pngjs';

const W = 640, H = 480;

// `h`: the helpers of web_test.mjs (check, until, sleep, state, frame, pagePoint,
// atOperatingScreen, watch, scratch, rendererCpuSeconds), and `figures`, an object
// the figures go into when they are asked for.
export async function pageComforts(browser, base, h) {
  if (h.figures) await idleBesideBareCanvas(browser, base, h, h.figures);
  await pauseAndScreenshot(browser, base, h);
  await closesAtTitle(browser, base, h);
  await controller(browser, base, h);
  for (const [width, height] of [[390, 844], [844, 390]]) await phone(browser, base, h, width, height);
}

export async function openAtCrew(browser, base, h, setUp) {
  const page = await browser.newPage();
  const log = [];
  h.watch(page, base, log);
  if (setUp) await setUp(page);
  await page.goto(`${base}/?test`);
  await h.atOperatingScreen(page);
  return {page, log};
}

export async function enterCrew(page, h, crew) {
  await page.keyboard.type(crew);
  await page.keyboard.press('Enter');
  return h.until('the crew', async () => {
    const s = await h.state(page);
    return s.crewId === crew.toUpperCase() && s.inputReady ? s : null;
  });
}

function noErrors(h, log, where) {
  const errors = log.filter((m) => m.type === 'error');
  h.check(errors.length === 0, `no error on the console ${where} (${errors.map((m) => m.text).join('; ')})`);
}

// Every timer the page sets, counted from before its scripts run.
function countTimers() {
  window.timersFired = 0;
  const setTimeout_ = window.setTimeout;
  window.setTimeout = function (f, ...rest) {
    return setTimeout_.call(window, function () { ++window.timersFired; return f.apply(this, arguments); }, ...rest);
  };
}

// What the host's overlay shows: 'none', 'paused', 'options' or 'close'.
export const overlayShown = (page) => page.evaluate(() => window.morvantTest.overlay().shown);
const shownPaused = async (page) => (await overlayShown(page)) === 'paused';

async function pauseAndScreenshot(browser, base, h) {
  const {page, log} = await openAtCrew(browser, base, h, (p) => p.evaluateOnNewDocument(countTimers));
  let s = await enterCrew(page, h, 'pse');
  const car = s.trainLeftCar;

  // F9: nothing of the game moves, not even its clock, and no timer wakes the tab.
  await h.sleep(300);
  await page.keyboard.press('F9');
  await h.until('the pause', () => shownPaused(page), 3000);
  const before = await h.state(page);
  await page.keyboard.press('ArrowRight');  // not the game's while paused
  // A sleep of the program's that the pause began in still ends once.
  await h.sleep(1000);
  const timers = await page.evaluate(() => window.timersFired);
  await h.sleep(2000);
  const during = await h.state(page);
  h.check(during.clockMinute === before.clockMinute && during.clockHour12 === before.clockHour12,
          'while paused the game clock stands still');
  h.check(await page.evaluate(() => window.timersFired) === timers, 'while paused no timer fires');
  const frameBefore = await h.frame(page);
  // A screenshot of the paused game is the game's picture, not the dimmed page.
  const downloads = path.join(h.scratch, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.keyboard.press('F12');
  const shot = await h.until('the screenshot', () => {
    const names = fs.readdirSync(downloads).filter((f) => /^MORVANT-\d{8}-\d{6}\.png$/.test(f));
    return names.length === 1 ? path.join(downloads, names[0]) : null;
  }, 5000).catch(() => null);
  h.check(shot !== null, `F12 downloads the picture as MORVANT-YYYYMMDD-HHMMSS.png (${shot && path.basename(shot)})`);
  if (shot) {
    const png = PNG.sync.read(fs.readFileSync(shot));
    let same = png.width === W && png.height === H;
    for (let i = 0; same && i < W * H * 4; ++i) same = (i % 4 === 3) || png.data[i] === frameBefore[i];
    h.check(same, 'the screenshot is the 640 x 480 picture, pixel for pixel');
  }
  await cdp.detach();

  // A tap on the dimmed picture goes on; the arrow pressed in the pause never acts.
  const [px, py] = await h.pagePoint(page, 320, 240);
  await page.mouse.click(px, py);
  await h.until('the end of the pause', async () => !(await shownPaused(page)), 3000);
  await h.until('the clock to go on', async () => (await h.state(page)).clockMinute !== before.clockMinute, 10000)
      .catch(() => null);
  s = await h.state(page);
  h.check(s.clockMinute !== before.clockMinute, 'after the pause the clock goes on');
  h.check(s.vehSegment[car] === before.vehSegment[car], 'a key pressed while paused is dropped');

  // The tab hidden pauses too, and seen again it goes on by itself; a pause the player
  // asked for stays when the tab comes back.
  // Left as a player leaves it: the tab hidden (another tab chosen, the window
  // minimised) or the window's focus given to another window.
  const leave = (way, gone) => page.evaluate((way, gone) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => gone && way === 'tab'});
    document.hasFocus = () => !gone;
    if (way === 'tab') document.dispatchEvent(new Event('visibilitychange'));
    else window.dispatchEvent(new Event(gone ? 'blur' : 'focus'));
  }, way, gone);
  const hide = (hidden) => leave('tab', hidden);
  for (const [way, what] of [['tab', 'a hidden tab'], ['window', 'another window chosen']]) {
    await leave(way, true);
    h.check(await h.until('the pause', () => shownPaused(page), 3000).catch(() => false),
            `${what} pauses the game`);
    await leave(way, false);
    h.check(await h.until('the end of the pause', async () => !(await shownPaused(page)), 3000).catch(() => false),
            `${what}, then back: the game goes on`);
  }
  await page.keyboard.press('F9');
  await h.until('the pause', () => shownPaused(page), 3000);
  await hide(true);
  await hide(false);
  h.check(await shownPaused(page), 'a pause asked for outlasts the tab hidden and seen again');
  await page.keyboard.press('F9');
  h.check(await h.until('the end of the pause', async () => !(await shownPaused(page)), 3000).catch(() => false),
          'F9 ends the pause');
  await page.keyboard.press('ArrowRight');
  h.check(await h.until('the train to move', async () =>
    (await h.state(page)).vehSegment[car] !== before.vehSegment[car], 5000).catch(() => false),
          'after the pause keys act again');
  noErrors(h, log, 'around the pause');
  await closeAsks(page, h);
}

// While an assignment runs, the tab's close asks first (beforeunload); kept, the game
// plays on; the second close goes.
async function closeAsks(page, h) {
  const asked = new Promise((resolve) => page.once('dialog', async (d) => {
    const type = d.type();
    await d.dismiss();
    resolve(type);
  }));
  await page.close({runBeforeUnload: true});
  const type = await Promise.race([asked, h.sleep(5000).then(() => 'none')]);
  h.check(type === 'beforeunload', `closing the tab during an assignment asks first (${type})`);
  h.check(!page.isClosed() && (await h.state(page)).crewId === 'PSE', 'kept, the game plays on');
  h.check(await h.until('the question gone', async () => (await overlayShown(page)) === 'none', 3000).catch(() => false),
          'kept, the page\'s own question goes with the browser\'s');
  await page.close();
}

// Before an assignment runs (the title) the tab closes without a question.
async function closesAtTitle(browser, base, h) {
  const page = await browser.newPage();
  let asked = false;
  page.on('dialog', async (d) => {
    asked = true;
    await d.accept();
  });
  await page.goto(`${base}/?test`);
  await h.until('the program', () => h.state(page));
  await page.close({runBeforeUnload: true});
  await h.until('the tab closed', () => page.isClosed(), 5000).catch(() => false);
  h.check(page.isClosed() && !asked, 'at the title the tab closes without a question');
}

// A standard-mapping controller the test holds the buttons and sticks of.
export function scriptedPad() {
  const pad = {id: 'scripted', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  window.scriptedPad = pad;
  window.padConnected = false;
  navigator.getGamepads = () => [window.padConnected ? pad : null];
}

async function controller(browser, base, h) {
  const {page, log} = await openAtCrew(browser, base, h, (p) => p.evaluateOnNewDocument(scriptedPad));
  let s = await enterCrew(page, h, 'pad');
  const car = s.trainLeftCar;
  h.check(await page.evaluate(() => window.morvantTest.page.pad.polls) === 0,
          'with no controller the page reads none');
  await page.evaluate(() => {
    window.padConnected = true;
    window.dispatchEvent(new Event('gamepadconnected'));
  });
  const hold = (control, value) => page.evaluate((c, v) => {
    const pad = window.scriptedPad;
    if (c.button !== undefined) pad.buttons[c.button] = {pressed: v !== 0, value: v};
    else pad.axes[c.axis] = v;
  }, control, value);
  // A press as a player gives one: held for a few frames, then let go.
  const press = async (control, value = 1) => {
    await hold(control, value);
    await h.sleep(120);
    await hold(control, 0);
    await h.sleep(120);
  };
  const cases = [
    {name: 'the d-pad right moves the train', control: {button: 15},
     done: (now, was) => now.vehSegment[car] !== was.vehSegment[car]},
    {name: 'the d-pad left moves it back', control: {button: 14},
     done: (now, was) => now.vehSegment[car] !== was.vehSegment[car]},
    {name: 'the left stick right steps the view', control: {axis: 0}, value: 1,
     done: (now, was) => now.scrollCol !== was.scrollCol},
    {name: 'the right shoulder is Tab', control: {button: 5},
     done: (now, was) => now.highlightIndex !== was.highlightIndex},
    {name: 'the left shoulder is Shift+Tab', control: {button: 4},
     done: (now, was) => now.highlightIndex !== was.highlightIndex},
    {name: 'X selects a switch', control: {button: 2},
     done: (now, was) => now.lastSwitch !== was.lastSwitch || now.cmdKey !== was.cmdKey},
  ];
  for (const c of cases) {
    await h.until('the game waiting for a command', async () => (s = await h.state(page)).inputReady, 5000);
    await press(c.control, c.value);
    const acted = await h.until(c.name, async () => c.done(await h.state(page), s), 5000).catch(() => false);
    h.check(Boolean(acted), c.name);
    if (c.control.button === 2) await page.keyboard.press('Escape');
  }
  // Back opens the options, which the d-pad works; B closes them and the game goes on.
  const line = () => page.evaluate(() => window.morvantTest.overlay().line);
  await press({button: 8});
  h.check(await h.until('the options', async () => (await overlayShown(page)) === 'options', 3000).catch(() => false),
          'Back opens the options');
  const first = await line();
  await press({button: 13});
  h.check(await line() === first + 1, 'the d-pad down chooses the next option');
  await press({button: 12});
  h.check(await line() === first, 'the d-pad up chooses the one before');
  await press({button: 1});
  h.check(await h.until('the options closed', async () => (await overlayShown(page)) === 'none', 3000).catch(() => false),
          'B closes the options');
  s = await h.state(page);
  await press({button: 15});
  h.check(await h.until('the train to move', async () =>
    (await h.state(page)).vehSegment[car] !== s.vehSegment[car], 5000).catch(() => false),
          'after the options the d-pad is the game\'s again');
  await page.evaluate(() => {
    window.padConnected = false;
    window.dispatchEvent(new Event('gamepaddisconnected'));
  });
  await h.sleep(200);
  const polls = await page.evaluate(() => window.morvantTest.page.pad.polls);
  await h.sleep(500);
  h.check(await page.evaluate(() => window.morvantTest.page.pad.polls) === polls,
          'with the controller gone the page stops reading it');
  noErrors(h, log, 'with a controller');
  await page.close();
}

async function phone(browser, base, h, width, height) {
  const way = width < height ? 'upright' : 'on its side';
  const {page, log} = await openAtCrew(browser, base, h, (p) => p.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
    viewport: {width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  }));
  // The picture fits: whole, in the screen, as large as the room beside the bar allows.
  const fit = await page.evaluate(() => {
    const shown = [...document.querySelectorAll('#screen canvas')].find((c) => !c.hidden);
    const r = shown.getBoundingClientRect(), stage = document.getElementById('stage').getBoundingClientRect();
    return {r: [r.left, r.top, r.right, r.bottom], stage: [stage.width, stage.height],
            scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
            view: [innerWidth, innerHeight]};
  });
  const inside = fit.r[0] >= -0.5 && fit.r[1] >= -0.5 && fit.r[2] <= fit.view[0] + 0.5 && fit.r[3] <= fit.view[1] + 0.5;
  const fills = Math.max((fit.r[2] - fit.r[0]) / fit.stage[0], (fit.r[3] - fit.r[1]) / fit.stage[1]) > 0.97;
  h.check(inside && fills && fit.scroll[0] <= fit.view[0] && fit.scroll[1] <= fit.view[1],
          `a phone held ${way}: the picture fits the screen and fills it (${JSON.stringify(fit)})`);

  // Where the game asks for text, the keys go to the input a phone types into.
  h.check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'type-in'),
          `a phone held ${way}: the crew entry focuses the input of the on-screen keyboard`);
  const cdp = await page.createCDPSession();
  await cdp.send('Input.insertText', {text: 'tx'});  // as an on-screen keyboard types
  await page.keyboard.press('Enter');
  let s = await h.until('the crew', async () => {
    const now = await h.state(page);
    return now.crewId === 'TX' && now.inputReady ? now : null;
  }, 5000).catch(() => h.state(page));
  h.check(s.crewId === 'TX', `a phone held ${way}: the on-screen keyboard's text enters the crew (${s.crewId})`);
  h.check(await page.evaluate(() => document.activeElement && document.activeElement.id !== 'type-in'),
          `a phone held ${way}: after the entry the input lets go`);
  await cdp.detach();

  // A tap on the MOVE -> button acts as a click.
  const car = s.trainLeftCar, was = s.vehSegment[car];
  const [px, py] = await h.pagePoint(page, 3 + 49 * 9 + 23, 432);
  await page.touchscreen.tap(px, py);
  h.check(await h.until('the tap to move the train', async () =>
    (await h.state(page)).vehSegment[car] !== was, 5000).catch(() => false),
          `a phone held ${way}: a tap on a button acts`);
  await phoneOptions(page, h, way);
  noErrors(h, log, `on a phone held ${way}`);
  await page.close();
}

// A phone has no F10: the bar's button opens the options, a tap on a line works it, a
// tap off the panel closes them. The mute line is tapped on and off again.
async function phoneOptions(page, h, way) {
  const tapAt = async (x, y) => {
    const [px, py] = await h.pagePoint(page, x, y);
    await page.touchscreen.tap(px, py);
  };
  const button = await page.evaluate(() => {
    const r = document.getElementById('options').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.touchscreen.tap(button[0], button[1]);
  h.check(await h.until('the options', async () => (await overlayShown(page)) === 'options', 3000).catch(() => false),
          `a phone held ${way}: the Options button opens the options`);
  // The panel's lines are 16 pixels high from row 10 of the picture's 8 x 16 cells on;
  // mute is the fourth.
  const muteY = (10 + 3) * 16 + 8;
  const mute = async () => /< (\w+) >$/.exec((await page.evaluate(() => window.morvantTest.overlay())).lines[3])[1];
  await tapAt(320, muteY);
  const on = await mute();
  await tapAt(320, muteY);
  const off = await mute();
  h.check(on === 'ON' && off === 'OFF', `a phone held ${way}: a tap on an options line works it (${on}, ${off})`);
  await tapAt(320, 8);
  h.check(await h.until('the options closed', async () => (await overlayShown(page)) === 'none', 3000).catch(() => false),
          `a phone held ${way}: a tap off the panel closes the options`);
}

// The renderer's processor over 10 s, in percent of a core: a page with nothing but a
// 640 x 480 canvas, the game's page idle at the operating screen, the same paused and
// with the options open.
// Only one page is open at a time, so the renderer's time is that page's.
async function idleBesideBareCanvas(browser, base, h, out) {
  const cpuOver = async (seconds) => {
    const t0 = await h.rendererCpuSeconds(browser);
    await h.sleep(seconds * 1000);
    return (await h.rendererCpuSeconds(browser) - t0) / seconds * 100;
  };
  const bare = await browser.newPage();
  await bare.setContent('<!doctype html><body style="margin:0;background:#000">' +
                        '<canvas width="640" height="480"></canvas></body>');
  await h.sleep(1000);
  out.bareCanvasCpuPercent = await cpuOver(10);
  await bare.close();
  const {page} = await openAtCrew(browser, base, h);
  await enterCrew(page, h, 'idl');
  await h.sleep(1000);
  out.idleOperatingCpuPercent = await cpuOver(10);
  await page.keyboard.press('F9');
  await h.sleep(1000);
  out.pausedCpuPercent = await cpuOver(10);
  await page.keyboard.press('F10');
  await h.sleep(1000);
  out.optionsOpenCpuPercent = await cpuOver(10);
  await page.close();
}
