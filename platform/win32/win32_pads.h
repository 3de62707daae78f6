// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers through XInput, loaded when the program runs (no XInput: no
// controller), their buttons meaning what platform/window/controller_map.h says. XInput
// tells nothing by itself: the pads are read after the host's waits, and only while one
// is connected do those waits end every 10 ms for it. An empty slot is slow to ask about,
// so the empty ones are looked at seldom: when Windows says its devices changed
// (WM_DEVICECHANGE) and every 2 s of the game's own waking.
#pragma once
#include <windows.h>
#include <xinput.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/window/controller_map.h"

namespace platform::win32 {

// XInputGetState's form: ERROR_SUCCESS and the pad's state, or a pad not there.
using GetPadState = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

// XInputGetState of xinput1_4.dll, else of xinput9_1_0.dll; null when neither loads.
GetPadState LoadXInput();

// The XInput button (one XINPUT_GAMEPAD_* bit) as the shared map names it.
std::optional<window::PadButton> PadButtonOfXInput(WORD bit);

class XInputPads {
 public:
  static constexpr int kPadWaitMs = 10;
  static constexpr double kLookEverySeconds = 2.0;

  // `get`: XInput's XInputGetState (null: no controller); none given: LoadXInput's, loaded
  // when the pads are first started (once a window is open: loading it before that held
  // the first window of a new Wine prefix back by seconds).
  explicit XInputPads(std::optional<GetPadState> get) : get_(get.value_or(nullptr)), load_(!get) {}

  void Start();
  void Stop();
  bool running() const { return running_; }
  int connected() const;
  // Windows' devices changed: every slot is looked at after the next wait.
  void DevicesChanged() { lookAgain_ = true; }

  // After a wait, at real time `now` (seconds): the connected pads read, every slot when
  // due; what was pressed since the last read goes to `out`.
  void Update(double now, bool overlayShown, std::vector<window::ControllerPress>& out);
  // The longest a wait may take for the pads' sake, in ms; -1: as long as it likes.
  int LongestWaitMs() const { return running_ && connected() > 0 ? kPadWaitMs : -1; }

 private:
  struct Slot {
    bool connected = false;
    DWORD packet = 0;
    WORD buttons = 0;
  };
  void Read(DWORD slot, bool overlayShown, std::vector<window::ControllerPress>& out);

  GetPadState get_;
  bool load_;
  bool running_ = false;
  bool lookAgain_ = true;
  double nextLook_ = 0;
  std::array<Slot, XUSER_MAX_COUNT> slots_{};
  window::Stick stick_;
};

}  // namespace platform::win32
