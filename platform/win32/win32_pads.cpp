// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_pads.h"

#include <algorithm>

namespace platform::win32 {
namespace {

// Polls XInput controllers and turns the difference between two reads into presses. Start finds
// the XInput function, Update picks the slots that are due, and Read compares each pad with what
// its slot remembers, sending buttons through PressForButton and the left stick through Stick.
// Update does nothing until Start has found a function. This table sets the order in which buttons
// pressed together are reported, and each bit in it needs a case in PadButtonOfXInput, because
// Read uses that result without asking whether it holds a value.
constexpr WORD kButtonBits[] = {
    XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_BACK, XINPUT_GAMEPAD_START, XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_RIGHT,
};

}  // namespace

GetPadState LoadXInput() {
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
    if (HMODULE library = ::LoadLibraryW(name)) {
      // The library stays loaded on success, since the returned pointer leads into it.
      if (auto get = reinterpret_cast<GetPadState>(reinterpret_cast<void*>(::GetProcAddress(library, "XInputGetState")))) return get;
      ::FreeLibrary(library);
    }
  }
  return nullptr;
}

std::optional<window::PadButton> PadButtonOfXInput(WORD bit) {
  using window::PadButton;
  switch (bit) {
    case XINPUT_GAMEPAD_A: return PadButton::A;
    case XINPUT_GAMEPAD_B: return PadButton::B;
    case XINPUT_GAMEPAD_X: return PadButton::X;
    case XINPUT_GAMEPAD_Y: return PadButton::Y;
    case XINPUT_GAMEPAD_BACK: return PadButton::Back;
    case XINPUT_GAMEPAD_START: return PadButton::Start;
    case XINPUT_GAMEPAD_LEFT_SHOULDER: return PadButton::LeftShoulder;
    case XINPUT_GAMEPAD_RIGHT_SHOULDER: return PadButton::RightShoulder;
    case XINPUT_GAMEPAD_DPAD_UP: return PadButton::DpadUp;
    case XINPUT_GAMEPAD_DPAD_DOWN: return PadButton::DpadDown;
    case XINPUT_GAMEPAD_DPAD_LEFT: return PadButton::DpadLeft;
    case XINPUT_GAMEPAD_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

void XInputPads::Start() {
  if (load_) {
    // Cleared before the attempt, so a failed load is not tried again at the next Start.
    load_ = false;
    get_ = LoadXInput();
  }
  if (running_ || !get_) return;
  running_ = true;
  lookAgain_ = true;
}

void XInputPads::Stop() {
  running_ = false;
  // With the slots forgotten, a later Start sees every pad as new, and buttons held meanwhile are
  // not taken for presses.
  slots_ = {};
  stick_.Centre();
}

int XInputPads::connected() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.connected; }));
}

void XInputPads::Update(double now, bool overlayShown, std::vector<window::ControllerPress>& out) {
  if (!running_) return;
  const bool look = lookAgain_ || now >= nextLook_;
  if (look) {
    lookAgain_ = false;
    // A look at 5.0 s makes the next one due at 7.0 s; in between only connected slots are read.
    nextLook_ = now + kLookEverySeconds;
  }
  for (DWORD slot = 0; slot < slots_.size(); ++slot) {
    if (look || slots_[slot].connected) Read(slot, overlayShown, out);
  }
}

void XInputPads::Read(DWORD index, bool overlayShown, std::vector<window::ControllerPress>& out) {
  Slot& slot = slots_[index];
  XINPUT_STATE state{};
  if (get_(index, &state) != ERROR_SUCCESS) {
    slot = {};
    return;
  }
  const XINPUT_GAMEPAD& pad = state.Gamepad;
  // A pad plugged in with a button held has not pressed it.
  if (!slot.connected) {
    slot = {true, state.dwPacketNumber, pad.wButtons};
    return;
  }
  // XInput changes the packet number when the pad's state changes, so an equal one leaves nothing
  // to compare.
  if (state.dwPacketNumber == slot.packet) return;
  slot.packet = state.dwPacketNumber;
  // Bits down now that were up before: A held (0x1000), then A and B (0x3000), leaves 0x2000, B
  // alone. A release leaves nothing.
  const WORD pressed = pad.wButtons & ~slot.buttons;
  slot.buttons = pad.wButtons;
  for (WORD bit : kButtonBits) {
    if (!(pressed & bit)) continue;
    const window::ControllerPress p = window::PressForButton(*PadButtonOfXInput(bit), overlayShown);
    if (p.key || p.overlay) out.push_back(p);
  }
  stick_.Move(true, pad.sThumbLX, overlayShown, out);
  // XInput's stick is up positive, the map's down.
  stick_.Move(false, std::clamp(-static_cast<int>(pad.sThumbLY), -32768, 32767), overlayShown, out);
}

}  // namespace platform::win32
