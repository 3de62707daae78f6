// SPDX-License-Identifier: GPL-3.0-or-later
// The page's screen: the 640 x 480 frame on a canvas, scaled by the player's choice as on
// the desktop (sharp: the largest 4:3 area that fits, whole multiples pixel-exact, in
// between nearest neighbour up to the next whole multiple and then a linear filter down;
// integer: the largest whole multiple; nearest: the largest 4:3 area, plain nearest
// neighbour), the host's overlay on a canvas above it scaled the same way, the pointer
// mapped back through that scaling to the program, full screen, and the text-mode output.
Module.page = Module.page || {};
(function (page) {
  const W = 640, H = 480;
  let stage, screen, frame, sharp, frameContext, sharpContext, image;
  let overlay, overlayContext, overlaySource, overlayImage;
  let upscale = 1;   // sharp canvas size in whole multiples; 1: the frame is shown itself
  let scaling = 'sharp';
  let overlayShown = false;
  let textLine = '';

  function find() {
    if (frame) return;
    stage = document.getElementById('stage');
    screen = document.getElementById('screen');
    frame = document.getElementById('frame');
    sharp = document.getElementById('sharp');
    frameContext = frame.getContext('2d', {alpha: false});
    sharpContext = sharp.getContext('2d', {alpha: false});
    image = frameContext.createImageData(W, H);
    overlay = document.getElementById('overlay');
    overlayContext = overlay.getContext('2d');
    overlaySource = document.createElement('canvas');
    overlaySource.width = W;
    overlaySource.height = H;
    overlayImage = overlaySource.getContext('2d').createImageData(W, H);
  }

  function drawSharp(x, y, w, h) {
    if (upscale > 1) {
      sharpContext.imageSmoothingEnabled = false;
      sharpContext.drawImage(frame, x, y, w, h, x * upscale, y * upscale, w * upscale, h * upscale);
    }
  }
  const drawAll = function () { drawSharp(0, 0, W, H); };

  // Sizes in device pixels, so that a whole multiple lands on the display's pixels.
  function layout() {
    find();
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const fits = Math.max(Math.min(room.width * ratio / W, room.height * ratio / H), 0.25);
    const whole = Math.floor(fits + 1e-6);
    const scale = scaling === 'integer' && whole >= 1 ? whole : fits;
    const exact = whole >= 1 && scale - whole < 1e-6;
    const nearest = scaling === 'nearest';
    const shownW = exact ? W * whole : Math.floor(W * scale);
    const shownH = exact ? H * whole : Math.floor(H * scale);
    upscale = exact || scale < 1 || nearest ? 1 : whole + 1;
    const shown = upscale > 1 ? sharp : frame;
    frame.hidden = shown !== frame;
    sharp.hidden = shown !== sharp;
    if (upscale > 1 && sharp.width !== W * upscale) {
      sharp.width = W * upscale;
      sharp.height = H * upscale;
    }
    shown.style.width = shownW / ratio + 'px';
    shown.style.height = shownH / ratio + 'px';
    shown.style.imageRendering = exact || nearest ? 'pixelated' : 'auto';
    drawAll();
    // The overlay's canvas as large as the picture's, its text scaled the picture's way.
    if (overlay.width !== shown.width || overlay.height !== shown.height) {
      overlay.width = shown.width;
      overlay.height = shown.height;
    }
    overlay.style.imageRendering = shown.style.imageRendering;
    drawOverlay();
  }

  page.setScaling = function (name) {
    scaling = name;
    if (frame) layout();
  };
  page.scalingShown = function () {
    const shown = sharp.hidden ? frame : sharp;
    return {scaling, width: shown.getBoundingClientRect().width, rendering: shown.style.imageRendering,
            upscale};
  };

  function drawOverlay() {
    overlayContext.clearRect(0, 0, overlay.width, overlay.height);
    overlay.hidden = !overlayShown;
    if (!overlayShown) return;
    overlayContext.imageSmoothingEnabled = false;
    overlayContext.drawImage(overlaySource, 0, 0, overlay.width, overlay.height);
  }
  // The host's overlay from the program's RGBA bytes at `rgba` (0: none), over the picture.
  page.overlaysShown = 0;
  page.showOverlay = function (rgba) {
    find();
    overlayShown = rgba !== 0;
    if (overlayShown) {
      overlayImage.data.set(HEAPU8.subarray(rgba, rgba + W * H * 4));
      overlaySource.getContext('2d').putImageData(overlayImage, 0, 0);
      ++page.overlaysShown;
      page.overlayShownAt = performance.now();
    }
    drawOverlay();
  };

  // The program has a new frame: it is drawn at the browser's next animation frame, as it
  // is then. The browser shows no more often than that, so frames handed over in between
  // are never seen; nothing at all is drawn while the tab is hidden.
  // Input read at an animation frame (the controller's) is answered before that frame is
  // painted: the program runs on at once, and its new frame is drawn when it waits again,
  // not one frame later.
  let beforePaint = false;
  page.answerBeforePaint = function (on) { beforePaint = on; };
  page.requestDraw = function () {
    const draw = function () { Module._morvant_draw_frame(); };
    if (beforePaint) queueMicrotask(draw);
    else requestAnimationFrame(draw);
  };

  // The rectangle (x, y, w, h) of the frame that changed since the canvas was drawn, from
  // the program's RGBA copy of the whole frame at `rgba`.
  page.showFrame = function (rgba, x, y, w, h) {
    find();
    for (let row = y; row < y + h; ++row) {
      const from = rgba + (row * W + x) * 4;
      image.data.set(HEAPU8.subarray(from, from + w * 4), (row * W + x) * 4);
    }
    frameContext.putImageData(image, 0, 0, x, y, w, h);
    drawSharp(x, y, w, h);
    frameDrawn();
  };

  page.clearScreen = function () {
    find();
    frameContext.fillStyle = '#000';
    frameContext.fillRect(0, 0, W, H);
    drawAll();
  };

  // A page position to a screen pixel, exactly through the scaling: pointer events
  // carry fractions of a CSS pixel.
  function pixel(clientX, clientY) {
    const rect = (sharp.hidden ? frame : sharp).getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return [0, 0];
    return [Math.floor((clientX - rect.left) * W / rect.width),
            Math.floor((clientY - rect.top) * H / rect.height)];
  }
  function pointer(e) {
    if (!runtimeInitialized) return;
    const [x, y] = pixel(e.clientX, e.clientY);
    Module._morvant_pointer(x, y, e.buttons & 7);
  }
  // The keys' target: the screen, or the hidden text input while the game asks for text
  // (page_comforts.js), so that a tap brings up a phone's keyboard.
  function focusKeys() {
    const input = page.textInput && page.textInput();
    (input || screen).focus({preventScroll: true});
  }
  function press(e) {
    e.preventDefault();  // no text selection, no drag, no context menu's press
    focusKeys();
    pointer(e);
  }

  // The browser goes to full screen only inside the player's gesture (a key or a tap is
  // one), and takes its time: a wish that changes meanwhile is followed once it is done.
  // The program hears of a change it did not ask for (the browser's Esc, a refusal).
  // (The browser's promise settles before document.fullscreenElement follows, so the
  // state is taken from the promise.)
  let fullScreenWanted = false, fullScreenShown = false, fullScreenChanging = false;
  function fullScreenChanged() {
    if (fullScreenChanging) return;
    fullScreenWanted = fullScreenShown = Boolean(document.fullscreenElement);
    if (runtimeInitialized) Module._morvant_full_screen(fullScreenShown ? 1 : 0);
  }
  function followFullScreenWish() {
    if (fullScreenChanging || fullScreenWanted === fullScreenShown) return;
    fullScreenChanging = true;
    const target = fullScreenWanted;
    const asked = target ? (stage.requestFullscreen ? stage.requestFullscreen() : Promise.reject())
                         : document.exitFullscreen();
    asked.then(function () {
      fullScreenChanging = false;
      fullScreenShown = target;
      followFullScreenWish();
    }, function () {
      fullScreenChanging = false;
      fullScreenChanged();
    });
  }
  page.setFullScreen = function (on) {
    find();
    fullScreenWanted = on;
    followFullScreenWish();
    screen.focus({preventScroll: true});
  };
  page.toggleFullScreen = function () {
    page.setFullScreen(!fullScreenWanted);
  };

  // Text-mode output of the programs, a line at a time, to the browser's console.
  page.textLine = function (text) {
    const lines = (textLine + text).split('\n');
    textLine = lines.pop();
    for (const line of lines) console.log(line.replace(/\r$/, ''));
  };

  // Frames drawn on the canvas, and when the first and the last were.
  page.frames = 0;
  page.firstFrameAt = -1;
  page.lastFrameAt = -1;
  function frameDrawn() {
    ++page.frames;
    page.lastFrameAt = performance.now();
    if (page.firstFrameAt < 0) page.firstFrameAt = page.lastFrameAt;
  }

  page.programEnded = function (code) {
    page.exitCode = code;
    const note = document.getElementById('ended');
    if (note) {
      note.textContent = 'The game has ended (code ' + code + '). Reload the page to play again.';
      note.hidden = false;
    }
  };

  function start() {
    find();
    layout();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    document.addEventListener('fullscreenchange', fullScreenChanged);
    stage.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Presses on the whole stage, border included, as in the desktop's window; moves and
    // releases anywhere in the page. A position off the picture is held to its edge (the
    // browser's hit test rounds positions, and would lose the picture's last row and
    // column to the element below otherwise).
    document.addEventListener('pointerdown', function (e) {
      const r = stage.getBoundingClientRect();
      if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) {
        press(e);
      }
    });
    document.addEventListener('pointermove', pointer);
    document.addEventListener('pointerup', pointer);
    document.addEventListener('pointercancel', pointer);
    stage.addEventListener('mousedown', function (e) { e.preventDefault(); focusKeys(); });
    const button = document.getElementById('full-screen');
    if (button) button.addEventListener('click', page.toggleFullScreen);
    screen.focus();
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})(Module.page);
