// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard as the programs know it, from the browser's key events. As on the
// desktop, keys that DOS delivers as a control character or as character 0 plus a scan
// code are decided by their position (KeyboardEvent.code); printable characters come
// from the character the player's layout gives (KeyboardEvent.key).
#pragma once
#include <optional>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/window/host_overlay.h"

namespace platform::web {

struct BrowserKey {
  std::string_view code;  // KeyboardEvent.code: the key's position, "ArrowLeft", "KeyA"
  std::string_view key;   // KeyboardEvent.key: what it means in the layout, "ArrowLeft", "a"
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key DOS would deliver for a press, or nothing for a key the programs never see
// (a modifier alone, a browser or system shortcut): those keep their browser meaning.
std::optional<KeyStroke> KeyForBrowserKey(const BrowserKey& k);

// Keys that belong to the page, not to the program: keys the game has no command for.
enum class PageKey {
  kNone,
  kFullScreen,  // Alt+Enter
  kPause,       // Pause or F9: pause and go on
  kOptions,     // F10: the options overlay
  kScreenshot,  // F12: the picture as a PNG download
};
PageKey PageKeyFor(const BrowserKey& k);

}  // namespace platform::web

namespace platform::web {

// The few plain keys the host's overlay reads while it holds the game: from the browser's
// keyboard, and from a key the page hands over itself (a controller, an on-screen keyboard).
std::optional<window::OverlayKey> OverlayKeyFor(const BrowserKey& k);
std::optional<window::OverlayKey> OverlayKeyFor(const KeyStroke& stroke);

}  // namespace platform::web
