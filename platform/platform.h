// The machine the programs run on: our stand-in for DOS, the video BIOS, the VGA, the
// mouse driver and the timer, over a backend (Host). Every read of input or of the time,
// and every pause, is a checkpoint at which a due clock tick runs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pacing.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

// Thrown when the player closes the window; a program's main catches it and leaves
// through its own normal exit path.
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

  // Video BIOS. SetMode(0x12) opens the screen; false and the mode unchanged when no
  // display can be had. SetMode(3) closes it. Both clear the screen memory; 0x12 loads the
  // default DAC and the standard attribute mapping with paging off and page 0.
  bool SetMode(int mode);
  int Mode() const { return video.mode; }
  void SetColourPaging(bool on) { video.colourPaging = on; }
  void SelectColourPage(int page) { video.page = page & 15; }
  void SetDacBlock(int first, const Rgb6* colours, int count);

  // Keyboard: "", one character, or "\0" plus the scan code; never waits.
  std::string Inkey();
  void FlushKeys();

  // Mouse driver (interrupt 0x33).
  bool MouseInstalled();           // the interrupt vector leads to a driver
  int MouseReset();                // function 0: -1 with a driver, 0 without
  void MouseShow();                // function 1
  void MouseHide();                // function 2
  void MouseState(int& buttons, int& x, int& y);  // function 3
  void MouseMotion(int& dx, int& dy);             // function 11
  void MouseMove(int x, int y);                   // function 4
  void MouseSetShape(const PointerShape& shape);  // function 9
  void MouseSetSpeed(int mickeysX, int mickeysY); // function 15
  const platform::MouseState& mouse() const { return mouse_; }

  // Time. TimeOfDay is seconds since midnight as a real number.
  double TimeOfDay();
  Date Today();
  double Now() { return host_.Now(); }

  // Pacing: rounds of an empty counting loop, as real (or virtual) time.
  void Pause(double rounds) { PauseSeconds(rounds * kRoundSeconds); }
  void PauseSeconds(double seconds);

  // The clock event with the platform's time.
  void RegisterClockEvent(std::function<void()> handler);
  void EnableClockEvent() { clockEvent.Enable(Now()); }
  void SuspendClockEvent() { clockEvent.Suspend(); }
  void DisableClockEvent() { clockEvent.Disable(); }
  void Checkpoint();

  // Show the screen now if anything on it changed since it was last shown.
  void Present();
  // The screen as the player sees it (palette page applied, pointer drawn over it).
  void Render(uint32_t* pixels) const;

  [[noreturn]] void Exit(int code);

 private:
  void Pump();                 // host events into the key buffer and the mouse state
  void IdleRead();             // a read that found nothing
  Host& host_;
  KeyBuffer keys_;
  platform::MouseState mouse_;
  bool quit_ = false;
  // What was last shown, to tell whether the screen changed.
  std::vector<uint8_t> shown_;
  bool everShown_ = false;
};

}  // namespace platform
