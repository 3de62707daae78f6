// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the player and the window manager against our window on an X server: finds the
// window by its title, types with XTest, moves and clicks the pointer, asks the window to
// close, and reads the pixels the server really shows.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

class XDriver {
 public:
  XDriver();  // connects to $DISPLAY; connected() says whether it worked
  ~XDriver();
  bool connected() const { return display_ != nullptr; }
  Display* display() const { return display_; }

  // The top-level window named `title`, waiting up to `seconds` for it to be mapped.
  std::optional<Window> FindWindow(const std::string& title, double seconds);
  bool WindowExists(const std::string& title) { return FindWindow(title, 0).has_value(); }
  // Size of the window's inside, in screen pixels.
  void Size(Window w, int& width, int& height);
  // What the player does by dragging the window's border (the window moves to 0, 0).
  void Resize(Window w, int width, int height);

  void Focus(Window w);
  // Presses the modifiers (keysyms) in order, taps `keysym`, releases them in reverse.
  void Tap(KeySym keysym, const std::vector<KeySym>& modifiers = {});
  // Holds `keysym` down for `seconds` (long enough and the server repeats it).
  void Hold(KeySym keysym, double seconds);
  // Pointer to (x, y) inside window w; buttons 1 left, 2 middle, 3 right.
  void MovePointer(Window w, int x, int y);
  void Button(unsigned button, bool down);
  // A press and its release sent together, with no hold and one flush: a quick tap.
  void Click(unsigned button);
  // Whether a window manager says it runs (the way EWMH has it).
  bool WindowManagerRuns();
  // What a window manager sends when the player clicks the close box.
  void RequestClose(Window w);
  // The colour 0xRRGGBB the server shows at (x, y) of the window.
  uint32_t PixelAt(Window w, int x, int y);
  // The inside of the window as the server shows it, row by row, 0xRRGGBB: all of it,
  // or `rows` rows from `top`; empty when it cannot be read. `width` and `height` are
  // the window's.
  std::vector<uint32_t> Capture(Window w, int& width, int& height, int top = 0, int rows = -1);
  // The rectangle of `columns` x `rows` at (left, top) of the window, row by row; empty
  // when it cannot be read.
  std::vector<uint32_t> CaptureArea(Window w, int left, int top, int columns, int rows);

 private:
  void Key(KeySym keysym, bool down);
  Display* display_ = nullptr;
};

}  // namespace desktop_test
