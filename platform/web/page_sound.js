// The page's sound: clips of 8-bit unsigned PCM through Web Audio, one after another.
// Browsers let a page be heard only after the player's first key or click, so the audio
// context is made then; clips before it are silent (their time still passes, kept by
// the program).
Module.page = Module.page || {};
(function (page) {
  const volume = 0.7;
  let context = null;
  let playing = [];
  let end = 0;  // when the last clip handed over ends, in the context's time

  function unlock() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
    }
    if (context.state === 'suspended') context.resume().catch(function () {});
  }
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    document.addEventListener(type, unlock, {capture: true});
  }

  page.sound = {
    play: function (samples, rate) {
      if (!context || context.state !== 'running' || samples.length === 0) return;
      const buffer = context.createBuffer(1, samples.length, rate);
      const out = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) out[i] = (samples[i] - 128) / 128 * volume;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      const at = Math.max(context.currentTime, end);
      source.start(at);
      end = at + samples.length / rate;
      playing.push(source);
      source.onended = function () { playing = playing.filter(function (s) { return s !== source; }); };
    },
    stop: function () {
      for (const source of playing) source.stop();
      playing = [];
      end = 0;
    },
  };
})(Module.page);
