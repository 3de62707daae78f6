// SPDX-License-Identifier: GPL-3.0-or-later
// Where a screenshot goes and what it is called: the player's pictures folder as the
// XDG user directories name it (or the game directory when there is none), and
// MORVANT-YYYYMMDD-HHMMSS.png from the local time it was taken.
#pragma once
#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace platform::window {

// The pictures folder: $XDG_PICTURES_DIR, else its line in user-dirs.dirs
// (${XDG_CONFIG_HOME:-$HOME/.config}), taken only as the XDG tools take it (an absolute
// path or one under "$HOME/"), and only when it is a directory other than the home itself;
// else `fallback`. `variable` reads the environment.
std::string PicturesFolder(const std::function<const char*(const char*)>& variable,
                           const std::string& fallback);

// The name of a screenshot taken at `local`; `clash` > 1 tells apart two in one second.
std::string ScreenshotName(const std::tm& local, int clash = 1);

// Writes a screenshot taken at `local` into `folder`: `write(path)` makes the PNG under a
// name of its own, which then takes the first free screenshot name in one step, so no
// file is ever half written under it or written over. The path made, or none.
std::optional<std::string> SaveScreenshot(const std::string& folder, const std::tm& local,
                                          const std::function<bool(const std::string&)>& write);

// The short flash that says a screenshot was taken, on the host's real clock (the game's
// stands still while it is paused, the flash must not).
class ScreenFlash {
 public:
  void Start(double now) { until_ = now + kSeconds; }
  void Stop() { until_ = -1; }
  bool on() const { return until_ >= 0; }
  // Seconds until it is over (0 when due), below 0 when there is none.
  double Left(double now) const { return until_ < 0 ? -1 : std::max(0.0, until_ - now); }
  // True when it was on and is over now: the picture is to be shown without it.
  bool EndIfDue(double now) {
    if (until_ < 0 || now < until_) return false;
    until_ = -1;
    return true;
  }

 private:
  static constexpr double kSeconds = 0.15;
  double until_ = -1;
};

}  // namespace platform::window
