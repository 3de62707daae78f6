// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard as the programs know it, from Windows' key messages. Windows reports
// each key by its set-1 scan code, the very code a DOS extended key carries, with a bit
// for the grey keys that share a code with the keypad. Keys that DOS delivers as a
// control character or as character 0 plus a scan code are decided by the scan code;
// printable characters come from the character the player's layout gives (WM_CHAR).
#pragma once
#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "platform/window/host_overlay.h"

namespace platform::win32 {

struct PcKey {
  uint8_t scan = 0;       // bits 16-23 of the message's lParam
  bool extended = false;  // bit 24: a grey key, not the keypad's
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The key DOS would deliver for a press, or nothing for a key that types a character
// (it comes as WM_CHAR) or that the programs never see.
std::optional<KeyStroke> KeyForPcKey(const PcKey& k);

// A character the layout typed: printable ASCII only, as on the other desktops; Ctrl or
// Alt with a letter types nothing on a PC (AltGr, which Windows reports as both, does).
std::optional<KeyStroke> KeyForCharacter(wchar_t c, bool ctrl, bool alt);

// Alt+Enter belongs to the window (full screen), not to the program.
bool IsFullScreenToggle(const PcKey& k);

// The window's own keys, by virtual-key code (the Pause key has no scan code of its own):
// Pause and F9 pause, F10 the options; F12 is the screenshot's.
std::optional<window::OverlayKey> HostKeyForVirtualKey(unsigned virtualKey);
constexpr unsigned kScreenshotVirtualKey = 0x7B;  // VK_F12
// The keys the overlay reads while it is up.
std::optional<window::OverlayKey> OverlayKeyForVirtualKey(unsigned virtualKey);

}  // namespace platform::win32
