// SPDX-License-Identifier: GPL-3.0-or-later
// The machine the programs run on: our stand-in for DOS, the video BIOS, the VGA, the
// mouse driver and the timer, over a backend (Host). Every read of input or of the time,
// and every pause, is a checkpoint at which a due clock tick runs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/settling_host.h"
#include "platform/shown_screen.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

// Thrown by every input read (Inkey, FlushKeys, MouseState, MouseMotion) once the host
// has reported that the player closed the window: the read that takes the report from
// the host throws, and so does every read after it. A program's main catches it and
// leaves through its own normal exit path.
struct QuitRequested {};
// Thrown by Platform::Exit; a program's main catches it and returns the code.
struct ProgramExit {
  int code;
};

class Platform {
 public:
  explicit Platform(Host& host);
  Host& host() { return host_; }

  Video video;
  Graphics graphics{video};
  Console console{*this};
  Files files;
  Random random;
  ClockEvent clockEvent;

  // Video BIOS. SetMode(0x12) opens the screen the first time; false and the mode
  // unchanged when no display can be had. SetMode(3) keeps whatever screen is open and
  // shows the text screen in it (80 x 25 cells in the middle of the frame); before any
  // screen was opened the text goes to the terminal only. Both clear the screen memory
  // and load the default DAC and the standard attribute mapping with paging off and
  // page 0. Any other mode is refused (false, nothing changed).
  bool SetMode(int mode);
  int Mode() const { return video.mode; }
  bool ScreenOpen() const { return screenOpen_; }
  void SetColourPaging(bool on) { video.colourPaging = on; }
  void SelectColourPage(int page) { video.page = page & 15; }
  // Components are taken to their low 6 bits; entries past 255 are left out.
  void SetDacBlock(int first, const Rgb6* colours, int count);

  // Keyboard: "", one character, or "\0" plus the scan code; never waits. A read that
  // finds the buffer empty is an idle point: it lets the host wait briefly for input
  // (kIdleWaitSeconds) and still answers "".
  std::string Inkey();
  // The same read for a program that shows a still screen and has nothing to do until a
  // key comes: an empty buffer lets the host wait up to `seconds` (any input ends the
  // wait at once), so the wait wakes the processor a few times a second, not hundreds.
  std::string WaitForKey(double seconds);
  // Empties the key buffer (a key read, not an idle point).
  void FlushKeys();

  // Mouse driver (interrupt 0x33). Without a driver (MouseReset answered 0) the other
  // functions do nothing and read as no buttons at the last position.
  bool MouseInstalled();  // the interrupt vector leads to a driver
  int MouseReset();       // function 0: -1 with a driver, 0 without
  void MouseShow();       // function 1
  void MouseHide();       // function 2
  // Function 3. When the host has nothing new and no key is waiting, this is an idle
  // point: the host waits briefly, and what arrived meanwhile is read. A button pressed
  // since the last read reads as down once, even if it was released again already.
  void MouseState(int& buttons, int& x, int& y);
  void MouseMotion(int& dx, int& dy);              // function 11
  void MouseMove(int x, int y);                    // function 4
  void MouseSetShape(const PointerShape& shape);   // function 9
  void MouseSetSpeed(int mickeysX, int mickeysY);  // function 15
  const platform::MouseState& mouse() const { return mouse_; }
  // How many times function 3 has been read (the test backend holds a click's release
  // until the program has seen the press).
  uint64_t buttonReads() const { return buttonReads_; }

  // Time. TimeOfDay is seconds since midnight as a real number; reading it lets a
  // moment pass (kTimeReadSeconds), so a loop that waits on the clock never spins.
  double TimeOfDay();
  Date Today();
  double Now() {
    didMoreThanRead_ = true;
    return host_.Now();
  }

  // Pacing: rounds of an empty counting loop, as real (or virtual) time. A pause shows
  // the screen if it changed, and runs the clock event's ticks when they fall due.
  void Pause(double rounds) { PauseSeconds(rounds * kRoundSeconds); }
  void PauseSeconds(double seconds);
  // A pause that ends early when a key waits or a pointer button is down: true then,
  // false when the time ran out. It takes nothing; the next reads find the input. Its
  // waits are idle points, like those of a read that found nothing.
  bool WaitForInput(double seconds);
  // A pause the player may cut short. On a host whose waits end at the first input (a
  // real display) it is WaitForInput; on the test backend, whose idle points are its
  // script's steps, it is a plain pause, so that scripted sessions keep their timing.
  // On such a host the pause's end is held back for the next read, which waits it out
  // together with its own wait: one wake-up, the same moments and the same input as two
  // waits. Anything else that would show the difference serves the held end first.
  void PauseUnlessInput(double seconds);

  // The clock event with the platform's time.
  void RegisterClockEvent(std::function<void()> handler);
  void EnableClockEvent() { clockEvent.Enable(host_.Now()); }
  void SuspendClockEvent() { clockEvent.Suspend(); }
  void DisableClockEvent() { clockEvent.Disable(); }
  void Checkpoint();

  // Show the screen now if anything on it changed since it was last shown; true then.
  bool Present();
  // The screen as the player sees it (palette page applied, pointer drawn over it):
  // 640 x 480 pixels 0xAARRGGBB.
  void Render(uint32_t* pixels) const { RenderRows(pixels, kScreenWidth, kWholeScreen); }
  // Only `band` of it, its first row at `rows`, each next one `pitch` pixels further on.
  void RenderRows(uint32_t* rows, int pitch, RowBand band) const;

  // Whether an assignment is under way (the host asks before a close ends one).
  void SetAssignmentRunning(bool running) { host_.SetAssignmentRunning(running); }
  // The program waits for typed text, or no longer does (the host may show a keyboard).
  void AskForText(bool asking) { host_.AskForText(asking); }

  [[noreturn]] void Exit(int code);

  // The program's state as a JSON object in text, for the test backend's dump. The game
  // sets it at its start; without one the state is "{}". `checksum`, when given, sums the
  // same state without the text (a recording's checks take it often).
  void SetStateReporter(std::function<std::string()> reporter,
                        std::function<uint32_t()> checksum = nullptr) {
    reporter_ = std::move(reporter);
    stateChecksum_ = std::move(checksum);
  }
  std::string ReportState() const { return reporter_ ? reporter_() : "{}"; }
  const std::function<uint32_t()>& stateChecksum() const { return stateChecksum_; }

 private:
  bool Pump();  // host events into the key buffer and the mouse state
  void ThrowIfQuit() const;
  bool InputWaits() const;  // a key waits or a button is down: a WaitForInput ends
  // A read that found nothing waits; true when a held pause ended at input meanwhile,
  // before its end: the read is then made again, at that moment.
  bool IdleRead(double asked);
  double IdleWait(double asked);
  // WaitForInput's loop; with `mayHold` its last wait is held back for the next read.
  bool WaitForInputUntil(double end, bool mayHold);
  bool MayHold(double end) const;
  double Moment();  // now, as the program would see it had the held pause been waited
  void TakeInputOfHeldPause();
  bool WaitHeldPauseWithRead(double wait);
  void ServeHeldPause();
  double UntilNextTick(double wait);
  bool HeldTickMayRunSoon();
  static constexpr int kReadsBeforeLongerWaits = 8;
  void PresentIfDue();  // Present, at most once a frame
  double BeginWait(double seconds);
  void PointerTo(int x, int y);
  void RenderPointer(uint32_t* rows, int pitch, RowBand band,
                     const std::array<uint32_t, 16>& colours) const;

  Host& backend_;
  // Every call that reaches the backend through it serves a held pause first.
  SettlingHost host_{backend_, [this] { ServeHeldPause(); }};
  double heldPauseEnd_ = -1;  // the end of a pause no wait has reached yet; none below 0
  KeyBuffer keys_;
  platform::MouseState mouse_;
  uint64_t buttonReads_ = 0;
  int unreadPresses_ = 0;  // buttons pressed since the last button read
  bool quit_ = false;
  std::function<std::string()> reporter_;
  std::function<uint32_t()> stateChecksum_;
  ShownScreen shown_;  // what was last shown, to tell which rows changed
  bool screenOpen_ = false;  // the host has opened its screen (it stays until the end)
  double lastPresent_ = -1;
  bool sameLook_ = false;  // the next button read is part of the last read's look
  int emptyReads_ = 0;     // idle reads in a row with no input between them
  int heldTickReads_ = 0;  // idle reads since a tick was held for the event's enabling
  // Since the last idle read the program looked at the time, paused or set a mode:
  // it may be timing something of its own.
  bool didMoreThanRead_ = true;
};

}  // namespace platform
