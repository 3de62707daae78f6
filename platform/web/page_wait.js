// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' waits for input: over when their time is up or at the first key, click
// or pointer move, whichever comes first. A wait ended by input leaves no timer behind:
// each timer that fires wakes the tab for nothing.
Module.page = Module.page || {};
(function (page) {
  let endWait = null;
  page.waitsCutShort = 0;  // waits that input ended
  page.waitForInput = function (ms) {
    return new Promise(function (resolve) {
      const timer = setTimeout(end, ms);
      function end() {
        clearTimeout(timer);
        endWait = null;
        resolve();
      }
      endWait = end;
    });
  };
  page.inputArrived = function () {
    if (!endWait) return;
    ++page.waitsCutShort;
    endWait();
  };
  // A pause ends the wait at once: the program then waits for the pause's end, and the
  // wait's timer does not wake the paused tab.
  page.endWait = function () {
    if (endWait) endWait();
  };
})(Module.page);
