// SPDX-License-Identifier: GPL-3.0-or-later
// What the page does around the game, never in it: the game held while the host's
// overlay is up (the pause, the options, the close question: drawn by the program on
// the overlay canvas, page_screen.js), the focus's loss told to the program, the
// screenshot (F12) as a download, the on-screen keyboard where the game asks for typed
// text, and a question before the tab closes while an assignment runs. The picture on
// the canvas stays the game's own.
Module.page = Module.page || {};
(function (page) {
  let resumeWaiters = [];
  let textAsked = false;

  const element = (id) => document.getElementById(id);

  // --- The game held ------------------------------------------------------------------

  page.paused = false;
  page.hold = function (paused) {
    page.paused = paused;
    if (page.sound && page.sound.hold) page.sound.hold(paused);
    if (paused && page.endWait) page.endWait();
    if (!paused) {
      const waiters = resumeWaiters;
      resumeWaiters = [];
      for (const resolve of waiters) resolve();
    }
  };
  // No timer: a paused tab is woken by nothing but the player.
  page.waitForResume = function () {
    if (!page.paused) return Promise.resolve();
    return new Promise(function (resolve) { resumeWaiters.push(resolve); });
  };

  // --- Screenshot -------------------------------------------------------------------

  const two = (n) => String(n).padStart(2, '0');
  page.screenshotName = function (when) {
    return 'MORVANT-' + when.getFullYear() + two(when.getMonth() + 1) + two(when.getDate()) +
        '-' + two(when.getHours()) + two(when.getMinutes()) + two(when.getSeconds()) + '.png';
  };
  page.screenshotsTaken = 0;
  // The frame canvas holds the 640 x 480 picture pixel for pixel, whatever the scaling.
  page.screenshot = function () {
    const frame = element('frame');
    const name = page.screenshotName(new Date());
    frame.toBlob(function (blob) {
      if (!blob) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
      ++page.screenshotsTaken;
      console.log('Screenshot: ' + name);
      const flash = element('flash');
      if (flash) {
        flash.hidden = false;
        flash.classList.remove('flash');
        void flash.offsetWidth;  // starts the animation again
        flash.classList.add('flash');
      }
    }, 'image/png');
  };

  // --- Typed text on a touch screen ---------------------------------------------------

  // While the game asks for text, presses on the picture focus the hidden input instead
  // of the screen: a focus inside the player's tap is what lets a phone show its keyboard.
  page.textInput = function () {
    return textAsked ? element('type-in') : null;
  };
  page.askForText = function (asking) {
    if (asking === textAsked) return;
    textAsked = asking;
    const input = element('type-in');
    if (!input) return;
    if (asking) {
      input.value = '';
      input.focus({preventScroll: true});
    } else if (document.activeElement === input) {
      element('screen').focus({preventScroll: true});
    }
  };
  // On-screen keyboards mostly give no key events the game could take, only what they
  // typed: that is handed over a character at a time, as a PC's keyboard would.
  function typed(e) {
    const input = e.target;
    if (e.inputType === 'deleteContentBackward') {
      Module._morvant_key(8, 0, 0);
    } else if (e.inputType === 'insertLineBreak') {
      Module._morvant_key(13, 0, 0);
    } else {
      for (const ch of e.data || input.value) {
        const code = ch.charCodeAt(0);
        if (code >= 32 && code < 127) Module._morvant_key(code, 0, 0);
      }
    }
    input.value = '';
  }

  // --- Leaving the page ---------------------------------------------------------------

  // Whether to ask is the program's (its overlay asks the same in the page). Should the
  // player stay, the first timer after the browser's question says so.
  function beforeUnload(e) {
    if (!runtimeInitialized || page.exitCode !== undefined || !Module._morvant_close_requested()) return;
    e.preventDefault();
    e.returnValue = '';  // the browser asks in words of its own
    setTimeout(function () { Module._morvant_close_kept(); }, 0);
  }

  // --- The focus ------------------------------------------------------------------------

  // Lost when the tab is hidden or another window takes the keys; back when both are ours.
  function focusChanged() {
    if (!runtimeInitialized) return;
    Module._morvant_focus(!document.hidden && document.hasFocus() ? 1 : 0);
  }

  function start() {
    document.addEventListener('visibilitychange', focusChanged);
    window.addEventListener('blur', focusChanged);
    window.addEventListener('focus', focusChanged);
    // A phone has no F10: the options are a button too.
    const options = element('options');
    if (options) {
      options.addEventListener('click', function () {
        if (runtimeInitialized) Module._morvant_host_key(1);
        element('screen').focus({preventScroll: true});
      });
    }
    const input = element('type-in');
    if (input) input.addEventListener('input', typed);
    window.addEventListener('beforeunload', beforeUnload);
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})(Module.page);
