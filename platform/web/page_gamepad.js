// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller through the Gamepad API, mapped as on the desktop: the d-pad and the
// left stick give the arrows, the right stick steps the view, A Enter, B Esc, X and Y
// the switch and coupler choices, the shoulders Tab and Shift+Tab, Start the menu (M)
// and Back the options overlay (which the d-pad, A and B then work). The controller is
// read at the browser's animation frames only while one is connected and the player has
// it on: otherwise it costs nothing.
Module.page = Module.page || {};
(function (page) {
  const key = (ch, scan) => ({ch: typeof ch === 'string' ? ch.charCodeAt(0) : ch, scan});
  const LEFT = key(0, 75), RIGHT = key(0, 77), UP = key(0, 72), DOWN = key(0, 80);
  // Buttons of the standard mapping, by index.
  const buttons = {
    0: {stroke: key(13, 0)}, 1: {stroke: key(27, 0)}, 2: {stroke: key('s', 0)},
    3: {stroke: key('c', 0)}, 4: {stroke: key(0, 15)}, 5: {stroke: key(9, 0)},
    8: {options: true}, 9: {stroke: key('m', 0)},
    12: {stroke: UP, repeats: true}, 13: {stroke: DOWN, repeats: true},
    14: {stroke: LEFT, repeats: true}, 15: {stroke: RIGHT, repeats: true},
  };
  // Sticks: an axis past the dead zone is a held arrow.
  const axes = [
    {axis: 0, less: LEFT, more: RIGHT}, {axis: 1, less: UP, more: DOWN},
    {axis: 2, less: key(0, 155), more: key(0, 157)},  // Alt+Left, Alt+Right: the view
  ];
  const deadZone = 0.5;
  const repeatAfterMs = 400, repeatEveryMs = 80;  // as a held key repeats

  page.pad = {polls: 0};  // frames the controllers were read in (for the test)
  let polling = false;
  let enabled = true;
  page.pad.setEnabled = function (on) {
    enabled = on;
    if (on) startPolling();
  };
  const held = new Map();  // control name -> {since, last}

  function pads() {
    const all = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.from(all || []).filter(Boolean);
  }

  function send(stroke, repeat) {
    if (runtimeInitialized) Module._morvant_key(stroke.ch, stroke.scan, repeat ? 1 : 0);
  }

  // A control pressed now: its first press acts, a held one repeats if it may.
  function pressed(name, action, now, seen) {
    seen.add(name);
    const was = held.get(name);
    if (!was) {
      held.set(name, {since: now, last: now});
      if (action.options) {
        if (runtimeInitialized) Module._morvant_host_key(1);
      } else {
        send(action.stroke, false);
      }
    } else if (action.repeats && now - was.since >= repeatAfterMs && now - was.last >= repeatEveryMs) {
      was.last = now;
      send(action.stroke, true);
    }
  }

  function poll(now) {
    const connected = enabled ? pads() : [];
    if (connected.length === 0) {
      polling = false;
      held.clear();
      return;
    }
    ++page.pad.polls;
    const seen = new Set();
    connected.forEach(function (pad, p) {
      // (No destructuring in for-of: the build's JavaScript optimizer drops it.)
      for (const index of Object.keys(buttons)) {
        const b = pad.buttons[index];
        if (b && (b.pressed || b.value > 0.5)) pressed(p + 'b' + index, buttons[index], now, seen);
      }
      for (const a of axes) {
        const v = pad.axes[a.axis] || 0;
        if (v <= -deadZone) pressed(p + 'a' + a.axis + '-', {stroke: a.less, repeats: true}, now, seen);
        if (v >= deadZone) pressed(p + 'a' + a.axis + '+', {stroke: a.more, repeats: true}, now, seen);
      }
    });
    for (const name of [...held.keys()]) if (!seen.has(name)) held.delete(name);
    requestAnimationFrame(poll);
  }

  function startPolling() {
    if (polling || !enabled || pads().length === 0) return;
    polling = true;
    requestAnimationFrame(poll);
  }
  window.addEventListener('gamepadconnected', startPolling);
  // A controller plugged in before the page loaded is announced at its first press.
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', startPolling);
  } else {
    startPolling();
  }
})(Module.page);
