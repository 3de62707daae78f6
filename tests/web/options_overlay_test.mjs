// SPDX-License-Identifier: GPL-3.0-or-later
// The host's options overlay in the page, in the same browser as web_test.mjs: F10 opens
// it and holds the game (its clock stands), keys change each option with its effect in
// the page at once (the scaling of the canvas, the sound's gain, the signal lamps, the
// focus pause, the controller), the choices are kept in the page's MORVANT.DSK and are
// there again after a reload, and Esc closes it with the game going on. With --figures:
// the overlay's time to open, and a controller's press to the screen against a key's.
import {enterCrew, openAtCrew, overlayShown, scriptedPad} from './page_comforts_test.mjs';

// The options' lines, top to bottom, as the host's overlay has them.
const SCALING = 0, FULL_SCREEN = 1, VOLUME = 2, MUTE = 3, FOCUS_PAUSE = 4, SIGNALS = 5, CONTROLLER = 6;

const overlay = (page) => page.evaluate(() => window.morvantTest.overlay());
const fullScreen = (page) => page.evaluate(() => Boolean(document.fullscreenElement));
const gain = (page) => page.evaluate(() => window.morvantTest.page.sound.gain());
const dsk = (page) => page.evaluate(() => {
  try { return FS.readFile('/game/MORVANT.DSK', {encoding: 'utf8'}); } catch (e) { return ''; }
});
// A value as the overlay draws it: "VOLUME   ...   < 90 >".
const valueOf = (text) => /< (.*) >$/.exec(text)[1];

// A controller plugged in before the page loaded.
const open = (browser, base, h) => openAtCrew(browser, base, h, async (page) => {
  await page.evaluateOnNewDocument(scriptedPad);
  await page.evaluateOnNewDocument(() => { window.padConnected = true; });
});

async function openOptions(page, h) {
  await page.keyboard.press('F10');
  return h.until('the options', async () => (await overlayShown(page)) === 'options', 3000);
}

async function closeOptions(page, h) {
  await page.keyboard.press('Escape');
  return h.until('the options closed', async () => (await overlayShown(page)) === 'none', 3000);
}

async function choose(page, line) {
  for (let i = 0; i < 8 && (await overlay(page)).line !== line; ++i) await page.keyboard.press('ArrowDown');
}

async function change(page, line, key) {
  await choose(page, line);
  await page.keyboard.press(key);
  return valueOf((await overlay(page)).lines[line]);
}

// The scaling as the page shows it, in the terms of each rule: integer a whole multiple,
// nearest one canvas drawn nearest-pixel, sharp between multiples a larger canvas filtered.
function scalingApplied(name, shown) {
  const multiple = shown.width * (shown.ratio || 1) / 640;
  if (name === 'INTEGER') return Math.abs(multiple - Math.round(multiple)) < 1e-6 && shown.rendering === 'pixelated';
  if (name === 'NEAREST') return shown.upscale === 1 && shown.rendering === 'pixelated';
  return Number.isInteger(multiple) ? shown.rendering === 'pixelated' : shown.upscale > 1 && shown.rendering === 'auto';
}
const scalingShown = (page) => page.evaluate(() => ({...window.morvantTest.page.scalingShown(),
                                                     ratio: window.devicePixelRatio}));

export async function optionsOverlay(browser, base, h) {
  let {page, log} = await open(browser, base, h);
  let s = await enterCrew(page, h, 'opt');
  const car = s.trainLeftCar;
  const before = (await overlay(page)).lines;

  // F10: the game is held, its clock stands.
  await h.sleep(300);
  await openOptions(page, h);
  const held = await h.state(page);
  await choose(page, VOLUME);
  await page.keyboard.press('ArrowRight');  // the overlay's (the volume is at its top), not the train's
  await h.sleep(3000);
  const during = await h.state(page);
  h.check(during.clockMinute === held.clockMinute && during.clockHour12 === held.clockHour12,
          'while the options are open the game clock stands still');

  // Each change takes effect in the page at once.
  const cases = [
    {what: 'the volume down a step', line: VOLUME, key: 'ArrowLeft',
     applied: async (v) => Math.abs(await gain(page) - (v / 100) ** 2) < 1e-6 && v < 100},
    {what: 'mute', line: MUTE, key: 'Enter', applied: async (v) => v === 'ON' && await gain(page) === 0},
    {what: 'mute off', line: MUTE, key: 'Enter', applied: async (v) => v === 'OFF' && await gain(page) > 0},
    {what: 'plain signal lamps', line: SIGNALS, key: 'Enter',
     applied: async (v) => v === 'PLAIN' && (await overlay(page)).signalShapes === false},
    {what: 'integer scaling', line: SCALING, key: 'ArrowRight',
     applied: async (v) => v === 'INTEGER' && scalingApplied(v, await scalingShown(page))},
    {what: 'nearest scaling', line: SCALING, key: 'ArrowRight',
     applied: async (v) => v === 'NEAREST' && scalingApplied(v, await scalingShown(page))},
    {what: 'full screen', line: FULL_SCREEN, key: 'Enter', applied: async (v) => v === 'ON' && await fullScreen(page)},
    {what: 'full screen off', line: FULL_SCREEN, key: 'Enter', applied: async (v) => v === 'OFF' && !await fullScreen(page)},
    {what: 'no pause when the tab is left', line: FOCUS_PAUSE, key: 'Enter', applied: async (v) => v === 'OFF'},
    {what: 'the controller off', line: CONTROLLER, key: 'Enter', applied: async (v) => v === 'OFF'},
  ];
  for (const c of cases) {
    let value = await change(page, c.line, c.key);
    // (The browser takes a moment over full screen, and tells its end a moment later.)
    const applied = await h.until(c.what, async () =>
      c.applied(value = valueOf((await overlay(page)).lines[c.line])), 3000).catch(() => false);
    h.check(applied, `the options: ${c.what} takes effect at once (${value})`);
  }
  // Full screen left by the browser's own way (Esc, say) is what the option then says.
  await change(page, FULL_SCREEN, 'Enter');
  await h.until('full screen', () => fullScreen(page), 3000).catch(() => false);
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  h.check(await h.until('the option to follow', async () =>
    valueOf((await overlay(page)).lines[FULL_SCREEN]) === 'OFF', 3000).catch(() => false),
          'the browser leaving full screen turns the option off');
  const chosen = (await overlay(page)).lines;
  const file = await dsk(page);
  h.check(/^VOLUME=90$/m.test(file) && /^SIGNALS=plain$/m.test(file) && /^SCALE=nearest$/m.test(file),
          `the options are kept in MORVANT.DSK (${JSON.stringify(file)})`);

  // Esc closes and the game goes on, with the options in force.
  await closeOptions(page, h);
  h.check(await h.until('the clock to go on', async () =>
    (await h.state(page)).clockMinute !== held.clockMinute, 10000).catch(() => false),
          'after the options the clock goes on');
  s = await h.state(page);
  h.check(s.vehSegment[car] === held.vehSegment[car], 'a key the options took never reached the game');
  await page.keyboard.press('ArrowRight');
  h.check(await h.until('the train to move', async () =>
    (await h.state(page)).vehSegment[car] !== s.vehSegment[car], 5000).catch(() => false),
          'after the options keys act again');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  h.check(await overlayShown(page) === 'none', 'with the focus pause off a hidden tab plays on');
  const polls = () => page.evaluate(() => window.morvantTest.page.pad.polls);
  const polled = await polls();
  await pressBack(page, h);
  h.check(await overlayShown(page) === 'none' && await polls() === polled,
          'with the controller off the page reads none and Back opens nothing');

  // A reload keeps them: the page's MORVANT.DSK is in IndexedDB.
  await h.until('the options kept', () => page.evaluate(() => !window.morvantTest.page.filesSyncing()), 5000);
  await page.close();
  ({page, log} = await open(browser, base, h));
  await enterCrew(page, h, 'opu');
  const again = (await overlay(page)).lines;
  h.check(JSON.stringify(again) === JSON.stringify(chosen), `after a reload the options are as chosen (${again.map(valueOf)})`);
  const volume = Number(valueOf(again[VOLUME]));
  h.check(Math.abs(await gain(page) - (volume / 100) ** 2) < 1e-6 && (await overlay(page)).signalShapes === false &&
          scalingApplied('NEAREST', await scalingShown(page)),
          'after a reload the volume, the lamps and the scaling are in force');

  // The controller on again: Back opens the options; the rest back to as they were.
  await openOptions(page, h);
  await change(page, CONTROLLER, 'Enter');
  await closeOptions(page, h);
  await pressBack(page, h);
  h.check(await h.until('the options', async () => (await overlayShown(page)) === 'options', 3000).catch(() => false),
          'with the controller on again Back opens the options');
  await change(page, VOLUME, 'ArrowRight');
  await change(page, SIGNALS, 'Enter');
  await change(page, SCALING, 'ArrowRight');
  await change(page, FOCUS_PAUSE, 'Enter');
  h.check(JSON.stringify((await overlay(page)).lines) === JSON.stringify(before),
          'every option goes back as it was');
  await closeOptions(page, h);
  if (h.figures) await inputToScreen(page, h, h.figures);
  const errors = log.filter((m) => m.type === 'error');
  h.check(errors.length === 0, `no error on the console around the options (${errors.map((m) => m.text).join('; ')})`);
  await page.close();
}

async function pressBack(page, h) {
  const hold = (v) => page.evaluate((v) => { window.scriptedPad.buttons[8] = {pressed: v, value: v ? 1 : 0}; }, v);
  await hold(true);
  await h.sleep(150);
  await hold(false);
  await h.sleep(150);
}

// The overlay's time to open (the key's time stamp to the overlay on its canvas), and the
// time from a press to the frame it caused, a controller's (the moment the scripted
// button went down) and a key's (the key event's time stamp), taken in turns.
async function inputToScreen(page, h, out) {
  const opening = [];
  for (let i = 0; i < 5; ++i) {
    await page.evaluate(() => {
      document.addEventListener('keydown', (e) => { window.keyAt = e.timeStamp; }, {once: true, capture: true});
    });
    const shown = await page.evaluate(() => window.morvantTest.page.overlaysShown);
    await page.keyboard.press('F10');
    const ms = await h.until('the overlay drawn', () => page.evaluate((n) => {
      const p = window.morvantTest.page;
      return p.overlaysShown > n ? p.overlayShownAt - window.keyAt : null;
    }, shown), 3000).catch(() => null);
    if (ms !== null) opening.push(ms);
    await closeOptions(page, h);
    await h.sleep(300);
  }
  const pad = [], key = [];
  for (let i = 0; i < 16; ++i) {
    const right = i % 4 < 2;
    const byPad = i % 2 === 0;
    await h.until('the game waiting', async () => (await h.state(page)).inputReady, 5000);
    const frames = await page.evaluate(() => window.morvantTest.page.frames);
    if (byPad) {
      await page.evaluate((b) => {
        window.pressAt = performance.now();
        window.scriptedPad.buttons[b] = {pressed: true, value: 1};
      }, right ? 15 : 14);
    } else {
      await page.evaluate(() => {
        document.addEventListener('keydown', (e) => { window.pressAt = e.timeStamp; }, {once: true, capture: true});
      });
      await page.keyboard.press(right ? 'ArrowRight' : 'ArrowLeft');
    }
    const ms = await h.until('the frame after a press', () => page.evaluate((n) => {
      const p = window.morvantTest.page;
      return p.frames > n ? p.lastFrameAt - window.pressAt : null;
    }, frames), 3000).catch(() => null);
    if (byPad) await page.evaluate((b) => { window.scriptedPad.buttons[b] = {pressed: false, value: 0}; }, right ? 15 : 14);
    if (ms !== null) (byPad ? pad : key).push(ms);
    await h.sleep(400);
  }
  const median = (a) => a.sort((x, y) => x - y)[Math.floor(a.length / 2)];
  out.overlayOpenMs = opening.sort((x, y) => x - y);
  out.controllerToFrameMs = pad;
  out.keyToFrameSameRunMs = key;
  out.controllerToFrameMedianMs = median(pad);
  out.keyToFrameSameRunMedianMs = median(key);
}
