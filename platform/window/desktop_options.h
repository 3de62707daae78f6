// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choices for the desktop window, which the DOS programs never had: kept in
// the game directory's MORVANT.DSK (apart from the programs' own MORVANT.INI) and given
// on the command line for one run.
//
//   MORVANT.DSK, one NAME=value a line, '#' starts a comment:
//     SCALE=sharp | integer | nearest
//     FULLSCREEN=yes | no          the window's state when it was last closed
//     WINDOW=x,y,width,height      its place and size then
//     VOLUME=0..100                MUTE=yes | no
//     FOCUSPAUSE=yes | no          pause when the window loses the focus
//     SIGNALS=shapes | plain       signal lamps with shapes, or colour alone
//     CONTROLLER=yes | no          a game controller plays too
//   command line:
//     --scale=sharp | integer | nearest
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/picture_fit.h"

namespace platform {
class Files;
}

namespace platform::window {

inline constexpr char kDesktopOptionsFile[] = "MORVANT.DSK";

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct DesktopOptions {
  Scaling scaling = Scaling::Sharp;
  bool fullScreen = false;
  std::optional<WindowPlace> window;  // none until a window was closed once
  int volume = 100;
  bool mute = false;
  bool pauseOnFocusLoss = true;
  bool signalShapes = true;
  bool controller = true;
  bool operator==(const DesktopOptions&) const = default;
};

// What every sound is multiplied by: nothing when muted, else the volume on a square
// law (the ear hears loudness about so), 1 at 100.
double SoundGain(const DesktopOptions& options);

std::optional<Scaling> ScalingNamed(std::string_view name);
const char* ScalingName(Scaling scaling);

// Applies the settings in a MORVANT.DSK's text to `options`, read as the settings file is
// (a line at a time, each kept to its start), so that a file of any size costs little.
// For the first few lines it cannot use, one plain sentence each goes to `problems`
// (a value quoted as outside text is), then one that counts the rest.
void ReadDesktopOptions(std::string_view text, DesktopOptions& options,
                        std::vector<std::string>& problems);
// The same for the MORVANT.DSK of the current directory, when there is one.
void ReadDesktopOptionsFile(const Files& files, DesktopOptions& options,
                            std::vector<std::string>& problems);

// The text of MORVANT.DSK holding `options`: `old`'s lines kept (comments, lines for
// other versions) with each setting's value replaced in place, the missing ones added.
std::string WriteDesktopOptions(std::string_view old, const DesktopOptions& options);

// Applies the command line's options; false, with the reason in `problem`, at the first
// argument that is not one of them.
bool ReadCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                     std::string& problem);

}  // namespace platform::window
