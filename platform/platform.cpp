// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>

namespace platform {

Platform::Platform(Host& host) : backend_(host) {
  mouse_.shape = DefaultPointerShape();
  mouse_.x = kScreenWidth / 2;
  mouse_.y = kScreenHeight / 2;
}

// --- Video BIOS -------------------------------------------------------------------

bool Platform::SetMode(int mode) {
  if (mode != kModeGraphics && mode != kModeText) return false;
  if (mode == kModeGraphics && !screenOpen_) {
    if (!host_.OpenScreen()) return false;
    screenOpen_ = true;
  }
  // The text mode keeps the screen: one window shows every program of the chain, the
  // text screens between them included, as one monitor did.
  for (auto& plane : video.plane) plane.fill(0);
  video.text.Clear();
  video.LoadDefaultDac();
  video.SetStandardAttributes();
  video.colourPaging = false;
  video.page = 0;
  video.mode = mode;
  console.Home();
  shown_.Forget();
  didMoreThanRead_ = true;
  return true;
}

void Platform::SetDacBlock(int first, const Rgb6* colours, int count) {
  for (int i = 0; i < count; ++i) {
    const int entry = first + i;
    if (entry < 0) continue;
    if (entry >= static_cast<int>(video.dac.size())) break;
    video.dac[entry] =
        Rgb6{static_cast<uint8_t>(colours[i].r & 63), static_cast<uint8_t>(colours[i].g & 63),
             static_cast<uint8_t>(colours[i].b & 63)};
  }
}

// --- Input ------------------------------------------------------------------------

bool Platform::Pump() {
  bool any = false;
  HostEvent event;
  // Straight from the backend: what came before a held pause's end came during it.
  while (backend_.PollEvent(event)) {
    any = true;
    emptyReads_ = 0;
    switch (event.type) {
      case HostEvent::Type::Key:
        keys_.Push(event.key);
        break;
      case HostEvent::Type::PointerMove:
        PointerTo(event.x, event.y);
        break;
      case HostEvent::Type::PointerButtons:
        // A press is kept for the next button read even when its release came with it
        // (a quick tap): every click counts once, however seldom the program looks.
        unreadPresses_ |= event.buttons & ~mouse_.buttons & 7;
        mouse_.buttons = event.buttons & 7;
        break;
      case HostEvent::Type::Quit:
        quit_ = true;
        break;
    }
  }
  return any;
}

void Platform::ThrowIfQuit() const {
  if (quit_) throw QuitRequested{};
}

bool Platform::InputWaits() const {
  return !keys_.Empty() || (mouse_.installed && (mouse_.buttons | unreadPresses_) != 0);
}

// The wait rule, where the host's wait ends at the first input: a read that finds
// nothing waits for the player until the next clock tick, a second at most, and the
// read right after it or after input is part of the same look and does not wait. A
// read keeps its own short step (a frame after eight in a row) when the program keeps
// time of its own between its reads (it paused, read the time or set a mode) or is
// about to run a held tick; after a pause the player may cut short, the pause, the
// step and the wait for the player are one wait (MayHold).
bool Platform::IdleRead(double asked) {
  const auto rule = std::tuple(didMoreThanRead_, heldTickReads_, lastPresent_);
  const double wait = IdleWait(asked);
  if (heldPauseEnd_ < 0) {
    host_.Idle(wait);
    return false;
  }
  if (!WaitHeldPauseWithRead(wait)) {
    sameLook_ = true;
    return false;
  }
  // The read is made again where the pause ended, as the first read after it.
  std::tie(didMoreThanRead_, heldTickReads_, lastPresent_) = rule;
  emptyReads_ = 0;
  return true;
}

double Platform::IdleWait(double asked) {
  const bool onlyReads = !std::exchange(didMoreThanRead_, false);
  if (!host_.IdleEndsAtInput() || asked > kIdleWaitSeconds || HeldTickMayRunSoon()) {
    PresentIfDue();
    return asked;
  }
  if (onlyReads) return UntilNextTick(Present() ? kFrameSeconds : kQuietWaitSeconds);
  PresentIfDue();
  return ++emptyReads_ >= kReadsBeforeLongerWaits ? UntilNextTick(kFrameSeconds) : asked;
}

// A suspended event holds its tick for the moment it is enabled again: a wait past the
// next one would make two ticks one.
double Platform::UntilNextTick(double wait) {
  if (clockEvent.state() == ClockEvent::State::Off) return wait;
  return std::min(wait, std::max(clockEvent.nextDue() - Moment(), 1e-6));
}

// A tick fell due while the program reads with the event suspended, as it reads a
// command: it will enable the event within a few reads, and the minute is shown late by
// every long wait until then. A program that keeps reading (a message waiting for an
// answer) lets its held ticks be one, as they always were, and waits long again.
bool Platform::HeldTickMayRunSoon() {
  if (!clockEvent.held()) {
    heldTickReads_ = 0;
    return false;
  }
  return ++heldTickReads_ <= kReadsBeforeLongerWaits;
}

std::string Platform::Inkey() {
  return WaitForKey(kIdleWaitSeconds);
}

std::string Platform::WaitForKey(double seconds) {
  for (;;) {
    Checkpoint();
    TakeInputOfHeldPause();
    Pump();
    ThrowIfQuit();
    if (!keys_.Empty()) break;
    // What arrives during the wait is for the next read: a loop that empties the buffer
    // ends here instead of eating keys that come after it.
    if (!IdleRead(seconds)) return {};
  }
  // Whatever the key makes the program draw is shown at the next idle read, not a
  // frame later.
  lastPresent_ = -1;
  sameLook_ = true;
  return keys_.Take();
}

void Platform::FlushKeys() {
  ServeHeldPause();  // keys typed during the pause are emptied too
  Checkpoint();
  Pump();
  ThrowIfQuit();
  keys_.Clear();
}

// --- Mouse driver -----------------------------------------------------------------

void Platform::PointerTo(int x, int y) {
  const int nx = std::clamp(x, 0, kScreenWidth - 1);
  const int ny = std::clamp(y, 0, kScreenHeight - 1);
  mouse_.motionX += (nx - mouse_.x) * mouse_.mickeysX / 8;
  mouse_.motionY += (ny - mouse_.y) * mouse_.mickeysY / 8;
  mouse_.x = nx;
  mouse_.y = ny;
}

bool Platform::MouseInstalled() {
  return host_.HasPointingDevice();
}

int Platform::MouseReset() {
  mouse_.installed = host_.HasPointingDevice();
  if (!mouse_.installed) return 0;
  mouse_.showCount = -1;
  mouse_.shape = DefaultPointerShape();
  mouse_.mickeysX = 8;
  mouse_.mickeysY = 16;
  mouse_.x = kScreenWidth / 2;
  mouse_.y = kScreenHeight / 2;
  mouse_.motionX = mouse_.motionY = 0;
  unreadPresses_ = 0;
  return -1;
}

void Platform::MouseShow() {
  // The driver's counter never rises above 0: extra shows do not need extra hides.
  if (mouse_.installed && mouse_.showCount < 0) ++mouse_.showCount;
}

void Platform::MouseHide() {
  if (mouse_.installed) --mouse_.showCount;
}

void Platform::MouseState(int& buttons, int& x, int& y) {
  // The button read that follows a key the program just took, or a wait for the player
  // that has ended, is part of the same look at the input: the program has yet to act.
  const bool sameLook = std::exchange(sameLook_, false);
  for (;;) {
    Checkpoint();
    TakeInputOfHeldPause();
    if (Pump() || !keys_.Empty() || sameLook) break;
    if (!IdleRead(kIdleWaitSeconds)) {
      Pump();
      break;
    }
  }
  ThrowIfQuit();
  ++buttonReads_;
  buttons = mouse_.installed ? mouse_.buttons | unreadPresses_ : 0;
  // So is the read after a new press (where the pointer is): a tap's press and release
  // come together, and no more input may follow to end a wait.
  sameLook_ = mouse_.installed && unreadPresses_ != 0 && host_.IdleEndsAtInput();
  unreadPresses_ = 0;
  x = mouse_.x;
  y = mouse_.y;
}

void Platform::MouseMotion(int& dx, int& dy) {
  ServeHeldPause();  // the motion of the whole pause is in the counters
  Checkpoint();
  Pump();
  ThrowIfQuit();
  dx = mouse_.installed ? mouse_.motionX : 0;
  dy = mouse_.installed ? mouse_.motionY : 0;
  mouse_.motionX = mouse_.motionY = 0;
}

void Platform::MouseMove(int x, int y) {
  if (!mouse_.installed) return;
  // A move by the program is not the player's motion: the counters stay as they are.
  mouse_.x = std::clamp(x, 0, kScreenWidth - 1);
  mouse_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void Platform::MouseSetShape(const PointerShape& shape) {
  if (!mouse_.installed) return;
  mouse_.shape = shape;
  mouse_.shape.hotX = std::clamp(shape.hotX, -16, 16);
  mouse_.shape.hotY = std::clamp(shape.hotY, -16, 16);
}

void Platform::MouseSetSpeed(int mickeysX, int mickeysY) {
  if (!mouse_.installed) return;
  mouse_.mickeysX = std::max(1, mickeysX);
  mouse_.mickeysY = std::max(1, mickeysY);
}

// --- Time -------------------------------------------------------------------------

double Platform::TimeOfDay() {
  didMoreThanRead_ = true;
  host_.Sleep(kTimeReadSeconds);
  Checkpoint();
  return std::fmod(host_.StartTimeOfDay() + host_.Now(), 86400.0);
}

Date Platform::Today() {
  didMoreThanRead_ = true;
  ServeHeldPause();
  Checkpoint();
  // A clock no run reaches (a broken recording's) stops within a span of the dates shown,
  // never becoming a number of days an int cannot hold.
  const double days = std::floor((host_.StartTimeOfDay() + host_.Now()) / 86400.0);
  return AddDays(host_.StartDate(), static_cast<int>(days >= 0 ? std::min(days, kDaysShown) : 0));
}

// A wait shows the screen first: at once when the wait is long enough to be seen, else
// when a frame is due. Gives the moment the wait ends. Reads after it start a new run:
// a loop that pauses between its reads (the operations pass) is not waiting for the
// player in them, and a frame's wait in each would slow the loop.
double Platform::BeginWait(double seconds) {
  ServeHeldPause();
  didMoreThanRead_ = true;
  emptyReads_ = 0;
  if (seconds >= kFrameSeconds) {
    Present();
  } else {
    PresentIfDue();
  }
  return host_.Now() + std::max(0.0, seconds);
}

void Platform::PauseSeconds(double seconds) {
  const double end = BeginWait(seconds);
  for (;;) {
    Checkpoint();
    const double now = host_.Now();
    if (now >= end) return;
    // Wake for a tick that falls due during the pause, so it runs on time.
    double wake = end;
    if (clockEvent.state() == ClockEvent::State::Enabled) {
      wake = std::min(wake, std::max(clockEvent.nextDue(), now));
    }
    host_.Sleep(std::max(wake - now, 1e-6));
  }
}

bool Platform::WaitForInput(double seconds) {
  return WaitForInputUntil(BeginWait(seconds), false);
}

void Platform::PauseUnlessInput(double seconds) {
  if (host_.IdleEndsAtInput()) {
    WaitForInputUntil(BeginWait(seconds), true);
  } else {
    PauseSeconds(seconds);
  }
}

bool Platform::WaitForInputUntil(double end, bool mayHold) {
  for (;;) {
    Checkpoint();
    Pump();
    ThrowIfQuit();
    if (InputWaits()) return true;
    const double now = host_.Now();
    if (now >= end) return false;
    PresentIfDue();  // a clock tick may have drawn
    // A host whose wait ends at the first input is given all of it at once: a wake-up
    // every few milliseconds would cost the processor more than the waiting does.
    double wait = host_.IdleEndsAtInput() ? end - now : std::min(end - now, kIdleWaitSeconds);
    if (clockEvent.state() == ClockEvent::State::Enabled) {
      wait = std::min(wait, std::max(clockEvent.nextDue() - now, 1e-6));
    }
    if (mayHold && MayHold(end)) {
      heldPauseEnd_ = end;
      return false;
    }
    host_.Idle(wait);
  }
}

// The rule of the held pause: nothing the player or the program could tell apart from
// the pause waited in full. No tick falls due before its end, so a checkpoint made
// meanwhile runs what it would have run at the end; the read after it sees the input of
// the pause as the pause's own loop would have taken it, and its wait starts at the
// pause's end; whatever else reaches the host (SettlingHost) waits the pause out first.
bool Platform::MayHold(double end) const {
  return !clockEvent.registered() || end < clockEvent.nextDue();
}

double Platform::Moment() {
  return std::max(backend_.Now(), heldPauseEnd_);
}

// Input that came before the read would have ended the pause then.
void Platform::TakeInputOfHeldPause() {
  if (heldPauseEnd_ < 0) return;
  Pump();
  if (quit_ || InputWaits()) heldPauseEnd_ = -1;
}

// The rest of the pause, the read's own step and its wait for the player up to the next
// tick, in one wait. A key or button before the pause's end ends the pause there, and
// the read is made again at that moment; a pointer move only moves the pointer, as in
// the pause's loop; whatever comes after the pause's end is for the next read, as after
// the read's own step.
bool Platform::WaitHeldPauseWithRead(double wait) {
  // Reckoned while the pause is still held, so from its end.
  const double forPlayer = Moment() + UntilNextTick(kQuietWaitSeconds);
  const double pauseEnd = std::exchange(heldPauseEnd_, -1.0);
  const double until = std::max(pauseEnd + wait, forPlayer);
  Present();  // what the pass drew is shown now, not at the tick
  for (double now = backend_.Now(); now < until; now = backend_.Now()) {
    backend_.Idle(until - now);
    if (backend_.Now() > pauseEnd) return false;
    Pump();
    ThrowIfQuit();
    if (InputWaits()) return true;
    PresentIfDue();
  }
  return false;
}

// Waits out a held pause before something that would show whether it was waited. It
// ends at input as the pause would have; a close ends it too, and the next read throws.
void Platform::ServeHeldPause() {
  if (heldPauseEnd_ < 0) return;
  const double end = std::exchange(heldPauseEnd_, -1.0);
  for (double now = backend_.Now(); now < end && !quit_ && !InputWaits(); now = backend_.Now()) {
    backend_.Idle(end - now);
    Pump();
    PresentIfDue();
  }
}

void Platform::RegisterClockEvent(std::function<void()> handler) {
  clockEvent.Register(std::move(handler), host_.Now());
}

// A held pause's end has no tick before it: the time so far runs the same ticks.
void Platform::Checkpoint() {
  clockEvent.Checkpoint(backend_.Now());
}

// --- Showing the screen -----------------------------------------------------------

bool Platform::Present() {
  if (!screenOpen_) return false;
  const RowBand band = host_.NeedsWholeFrame() ? kWholeScreen : shown_.Changed(video, mouse_);
  if (band.Empty()) return false;
  shown_.Remember(video, mouse_, band);
  host_.ShowRows(band.first, band.count, [this](uint32_t* rows, int pitch, int first, int count) {
    RenderRows(rows, pitch, {first, count});
  });
  return true;
}

void Platform::PresentIfDue() {
  const double now = Moment();
  if (lastPresent_ >= 0 && now - lastPresent_ < kFrameSeconds) return;
  lastPresent_ = now;
  Present();
}

void Platform::RenderRows(uint32_t* rows, int pitch, RowBand band) const {
  const std::array<uint32_t, 16> colours = video.Colours();
  video.RenderRows(rows, pitch, band.first, band.count, colours);
  // The text mode shows no pointer.
  if (video.mode == kModeGraphics && mouse_.Visible()) RenderPointer(rows, pitch, band, colours);
}

void Platform::RenderPointer(uint32_t* rows, int pitch, RowBand band,
                             const std::array<uint32_t, 16>& colours) const {
  const PointerShape& shape = mouse_.shape;
  for (int row = 0; row < 16; ++row) {
    const int y = mouse_.y - shape.hotY + row;
    if (y < band.first || y >= band.first + band.count) continue;
    uint32_t* out = rows + static_cast<std::ptrdiff_t>(y - band.first) * pitch;
    for (int col = 0; col < 16; ++col) {
      const int x = mouse_.x - shape.hotX + col;
      if (x < 0 || x >= kScreenWidth) continue;
      const bool keep = (shape.screenMask[row] >> (15 - col)) & 1;
      const bool flip = (shape.pointerMask[row] >> (15 - col)) & 1;
      const int value = (keep ? video.Pixel(x, y) : 0) ^ (flip ? 15 : 0);
      out[x] = colours[value];
    }
  }
}

void Platform::Exit(int code) {
  throw ProgramExit{code};
}

}  // namespace platform
