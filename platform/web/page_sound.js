// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: clips of 8-bit unsigned PCM through Web Audio, one after another.
// Browsers let a page be heard only after the player's first key or click, so the audio
// context is made then; clips before it are silent (their time still passes, kept by
// the program). Between clips the context is suspended: a running one costs the tab
// about a percent of a core in silence. Every clip goes through one gain, the player's
// volume (and mute), so a change is heard at once, in the clip playing too.
Module.page = Module.page || {};
(function (page) {
  const volume = 0.7;  // the page's level at the player's full volume
  let gain = 1;        // the player's, from the host's options
  let master = null;
  const restAfterMs = 500;  // of silence before the context is suspended
  let context = null;
  let playing = [];
  let end = 0;  // when the last clip handed over ends, in the context's time
  let restTimer = 0;

  function rest() {
    restTimer = 0;
    if (playing.length === 0 && context.state === 'running') context.suspend().catch(function () {});
  }
  function restLater(ms) {
    if (restTimer) clearTimeout(restTimer);
    restTimer = setTimeout(rest, ms);
  }

  function unlock() {
    if (context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    context = new Context();
    master = context.createGain();
    master.gain.value = gain;
    master.connect(context.destination);
    context.resume().catch(function () {});
    restLater(restAfterMs);
    for (const type of ['keydown', 'mousedown', 'touchstart']) {
      document.removeEventListener(type, unlock, {capture: true});
    }
  }
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    document.addEventListener(type, unlock, {capture: true});
  }

  page.sound = {
    clipsHeard: 0,  // clips handed to Web Audio (for the test)
    setGain: function (g) {
      gain = g;
      if (master) master.gain.value = g;
    },
    // The gain the clips go through: the audio graph's own, once there is one.
    gain: function () { return master ? master.gain.value : gain; },
    play: function (samples, rate) {
      if (!context || samples.length === 0) return;
      ++page.sound.clipsHeard;
      if (context.state === 'suspended') context.resume().catch(function () {});
      const buffer = context.createBuffer(1, samples.length, rate);
      const out = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) out[i] = (samples[i] - 128) / 128 * volume;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(master);
      const at = Math.max(context.currentTime, end);
      source.start(at);
      end = at + samples.length / rate;
      playing.push(source);
      source.onended = function () {
        playing = playing.filter(function (s) { return s !== source; });
        if (playing.length === 0) restLater(restAfterMs);
      };
    },
    // Held through a pause: what is still to be heard goes on after it.
    hold: function (held) {
      if (!context) return;
      if (held) {
        if (restTimer) clearTimeout(restTimer);
        restTimer = 0;
        context.suspend().catch(function () {});
      } else if (playing.length > 0) {
        context.resume().catch(function () {});
      }
    },
    stop: function () {
      for (const source of playing) source.stop();
      playing = [];
      end = 0;
    },
  };
})(Module.page);
