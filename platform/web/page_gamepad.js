// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller through the Gamepad API: its buttons (the standard mapping) and its
// left stick handed to the program, which gives them the meaning every backend gives
// them (platform/window/controller_map.h: the d-pad the arrows, the stick the view, A
// Enter, B Esc, X and Y the switch and coupler choices, the shoulders Shift+Tab and Tab,
// Start the menu, Back the options overlay, which the d-pad, the stick, A and B then
// work). The controller is read at the browser's animation frames only while one is
// connected and the player has it on: otherwise it costs nothing.
Module.page = Module.page || {};
(function (page) {
  // The standard mapping's button indices, by platform::window::PadButton's order: A, B,
  // X, Y, Back, Start, the left and right shoulders, the d-pad up, down, left and right.
  const padButtons = [0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15];
  const stickAxes = [0, 1];  // the left stick across and down

  page.pad = {polls: 0};  // frames the controllers were read in (for the test)
  let polling = false;
  let enabled = true;
  page.pad.setEnabled = function (on) {
    enabled = on;
    if (on) startPolling();
  };
  let held = new Set();  // buttons down at the last read, as "pad/button"
  const stick = new Map();  // "pad/axis" -> the value last handed over

  function pads() {
    const all = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.from(all || []).filter(Boolean);
  }

  // Only what changed goes to the program: a button's press, the stick's new place.
  function read(pad, p, down) {
    padButtons.forEach(function (index, button) {
      const b = pad.buttons[index];
      if (!b || !(b.pressed || b.value > 0.5)) return;
      const name = p + '/' + index;
      down.add(name);
      if (held.has(name)) return;
      page.answerBeforePaint(true);
      Module._morvant_pad_button(button);
    });
    for (const axis of stickAxes) {
      const value = Math.round(Math.max(-1, Math.min(1, pad.axes[axis] || 0)) * 32767);
      const name = p + '/' + axis;
      if (stick.get(name) === value) continue;
      stick.set(name, value);
      page.answerBeforePaint(true);
      Module._morvant_pad_stick(axis === 0 ? 1 : 0, value);
    }
  }

  function poll() {
    page.answerBeforePaint(false);
    const connected = enabled && runtimeInitialized ? pads() : [];
    if (connected.length === 0) {
      polling = false;
      held.clear();
      stick.clear();
      return;
    }
    ++page.pad.polls;
    const down = new Set();
    connected.forEach(function (pad, p) { read(pad, p, down); });
    held = down;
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
