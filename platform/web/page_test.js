// SPDX-License-Identifier: GPL-3.0-or-later
// The test hook, only on a page opened with `?test`: the running program's state as the
// headless runner's `dump` writes it, and the page's own counters.
Module.page = Module.page || {};
(function (page) {
  if (!new URLSearchParams(location.search).has('test')) return;
  window.morvantTest = {
    page: page,
    // null until the program runs.
    state: function () {
      if (!runtimeInitialized) return null;
      const state = JSON.parse(UTF8ToString(Module._morvant_test_state()));
      state.clockEvent = UTF8ToString(Module._morvant_test_clock_event());
      state.palettePage = Module._morvant_test_palette_page();
      return state;
    },
    // The host's overlay: {shown: 'none' | 'paused' | 'options' | 'close', line, lines:
    // the options' lines as drawn, signalShapes: the lamps' look in force}.
    overlay: function () {
      return JSON.parse(UTF8ToString(Module._morvant_test_overlay()));
    },
    // The mouse driver's pointer position, [x, y].
    pointer: function () {
      const at = Module._morvant_test_pointer();
      return [at % 640, Math.floor(at / 640)];
    },
    // The frame as the program last showed it: 640 x 480 RGBA bytes.
    frame: function () {
      const canvas = document.getElementById('frame');
      return canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    },
  };
})(Module.page);
