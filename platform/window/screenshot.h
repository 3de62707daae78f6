// SPDX-License-Identifier: GPL-3.0-or-later
// Where a screenshot goes and what it is called: the player's pictures folder as the
// XDG user directories name it (or the game directory when there is none), and
// MORVANT-YYYYMMDD-HHMMSS.png from the local time it was taken.
#pragma once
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

}  // namespace platform::window
