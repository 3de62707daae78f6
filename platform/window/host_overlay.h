// SPDX-License-Identifier: GPL-3.0-or-later
// What a windowed host shows over the game's picture, never in it: the pause, the
// options, the question a close box asks. While any of them is up the game is held: no
// input reaches it and its time stands still. Plain logic and pixels, so every backend
// (desktop, browser, Windows) works and draws them the same.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_events.h"
#include "platform/window/desktop_options.h"

namespace platform::window {

// The host's own keys (ones the programs have no command for), and the few plain keys
// the overlay reads while it is up.
enum class OverlayKey { Pause, Options, Up, Down, Left, Right, Enter, Esc };

inline constexpr char kCloseQuestion[] =
    "THIS ASSIGNMENT WILL END. QUIT? <ENTER> YES, <ESC> KEEP PLAYING";

class HostOverlay {
 public:
  enum class Shown { None, Paused, Options, CloseQuestion };
  // The options' lines, top to bottom.
  enum Line { kScaling, kFullScreen, kVolume, kMute, kFocusPause, kSignals, kController, kLines };
  struct Outcome {
    bool redraw = false;   // what the overlay shows changed
    bool quit = false;     // the game is to end as the menu's QUIT ends it
    int changed = -1;      // the option (a Line) whose value changed, to apply and keep
  };

  explicit HostOverlay(DesktopOptions& options) : options_(options) {}

  Shown shown() const { return shown_; }
  // The game is held while anything is shown.
  bool HoldsGame() const { return shown_ != Shown::None; }
  int line() const { return line_; }

  Outcome Press(OverlayKey key);
  // A pointer button (1 left, 2 right) pressed at picture pixel (x, y).
  Outcome Click(int x, int y, int button);
  // The close box, Alt+F4, the tab closing. Outside an assignment the game ends at once;
  // inside, the question is asked and a second request while it is asked ends it.
  Outcome CloseRequested(bool assignmentRunning);
  Outcome FocusLost();
  Outcome FocusGained();
  // Nothing shown any more (the game is ending).
  void Dismiss() { shown_ = Shown::None; }

  // The overlay as 640 x 480 pixels 0xAARRGGBB to be blended over the picture (alpha 0
  // where the picture shows through); all of it 0 when nothing is shown.
  void Draw(uint32_t* pixels) const;
  // The text of each options line as drawn, for the tests and the terminal.
  std::string LineText(int line) const;

 private:
  Outcome Step(int line, int direction);
  Outcome Show(Shown shown);

  DesktopOptions& options_;
  Shown shown_ = Shown::None;
  Shown under_ = Shown::None;  // what the options or the question came up over
  bool pausedByFocus_ = false;
  int line_ = 0;
};

// The options panel's place on the picture, in 8 x 16 cells.
inline constexpr int kPanelColumn = 14, kPanelRow = 8, kPanelColumns = 52, kPanelRows = 13;

// A camera's flash over the picture: white, half covering.
void DrawFlash(uint32_t* pixels);

// `overlay` blended over `rows` of the picture (both 640 pixels a row), for a backend
// that composes the picture itself.
void BlendOver(const uint32_t* overlay, uint32_t* picture, int rows);

// The overlay's answer that the game is to end, taken the same on every backend: once,
// with the overlay taken away and Quit handed to the programs. True when it ended now.
bool EndGameIfAsked(const HostOverlay::Outcome& outcome, bool& ended, HostOverlay& overlay,
                    HostEventQueue& events);

}  // namespace platform::window
