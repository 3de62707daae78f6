// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend gives the platform: time, input events, a place to show the screen and
// a terminal. The desktop backend (platform/sdl) and the test backend (platform/headless)
// implement it; nothing else knows which one runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/timer.h"

namespace platform {

struct HostEvent {
  enum class Type { Key, PointerMove, PointerButtons, Quit };
  Type type = Type::Key;
  KeyStroke key;       // Key
  int x = 0, y = 0;    // PointerMove: screen pixels
  int buttons = 0;     // PointerButtons: bit 0 left, bit 1 right, bit 2 middle
};

class Host {
 public:
  virtual ~Host() = default;
  // Seconds since the host started, real or virtual; never goes back.
  virtual double Now() = 0;
  // Time of day (seconds since midnight) and date when Now() was 0.
  virtual double StartTimeOfDay() = 0;
  virtual Date StartDate() = 0;
  // Takes the next pending event; false when there is none.
  virtual bool PollEvent(HostEvent& event) = 0;
  // A read found no input: wait up to `seconds` for an event (the test backend runs its
  // script here and moves virtual time on).
  virtual void Idle(double seconds) = 0;
  // True when Idle ends as soon as input arrives, however long it was asked to wait (a
  // real display system). The platform's waits for input then take one Idle instead of
  // steps of kIdleWaitSeconds, which are the test backend's points for its script.
  virtual bool IdleEndsAtInput() const { return false; }
  // Let time pass; events arriving meanwhile stay pending.
  virtual void Sleep(double seconds) = 0;
  // The screen: opened by the first graphics mode (false when no display can be had)
  // and kept to the end, the text mode being drawn in it too; closed only when the
  // backend ends. Shown as 640 x 480 pixels 0xAARRGGBB.
  virtual bool OpenScreen() = 0;
  virtual void CloseScreen() = 0;
  virtual void Present(const uint32_t* pixels) = 0;
  // Draws rows [first, first + count) of the screen: row `first` at `rows`, each next
  // one `pitch` pixels further on.
  using RowPainter = std::function<void(uint32_t* rows, int pitch, int first, int count)>;
  // Shows the screen of which only rows [first, first + count) changed since the last
  // frame: `paint` draws them where the host wants them. The host may keep no picture of
  // its own beside the one it shows. By default they are painted into a frame kept here
  // and the whole frame goes to Present.
  virtual void ShowRows(int first, int count, const RowPainter& paint);
  // True when the host lost what it showed (a display device reset): the next frame
  // must be painted whole.
  virtual bool NeedsWholeFrame() const { return false; }
  // Text-mode console output, already UTF-8.
  virtual void WriteText(std::string_view utf8) = 0;
  virtual bool HasPointingDevice() = 0;

  // Sound: 8-bit unsigned mono samples at `rate` Hz, heard after whatever is still
  // playing. The samples are copied; the call returns at once. A backend with no sound
  // output of its own simply lets the clip's time pass here.
  virtual void PlayPcm(const uint8_t* samples, size_t count, int rate) {
    if (rate > 0) Sleep(static_cast<double>(count) / rate);
  }
  // Waits until everything handed to PlayPcm has been played, or `seconds` have passed,
  // whichever comes first; true while some of it is still to be heard.
  virtual bool WaitPcm(double /*seconds*/) { return false; }
  // Drops whatever is still to be heard.
  virtual void StopPcm() {}

  // A program starts a child (RunChild) and gets it back: `started` false when it never
  // ran, `code` its exit code or the DOS error code. Only a recording host cares.
  virtual void ChildStarts(std::string_view /*name*/) {}
  virtual void ChildEnds(std::string_view /*name*/, bool /*started*/, int /*code*/) {}

  // The game says whether an assignment is under way, which a close of the window would
  // end: a host that can ask first asks then. The host never looks at the game itself.
  virtual void SetAssignmentRunning(bool /*running*/) {}
  // The program waits for typed text (the crew identification, a value typed in the run
  // options) or no longer does: a host on a touch screen shows its on-screen keyboard
  // then. Keys still come as events.
  virtual void AskForText(bool /*asking*/) {}

 private:
  std::vector<uint32_t> frame_;  // ShowRows's frame, for a host that takes whole frames
};

}  // namespace platform
