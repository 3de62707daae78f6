// The player's choices for the desktop window, which the DOS programs never had: kept in
// the game directory's MORVANT.DSK (apart from the programs' own MORVANT.INI) and given
// on the command line for one run.
//
//   MORVANT.DSK, one NAME=value a line, '#' starts a comment:
//     SCALE=sharp | integer | nearest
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

namespace platform::sdl {

inline constexpr char kDesktopOptionsFile[] = "MORVANT.DSK";

struct DesktopOptions {
  Scaling scaling = Scaling::Sharp;
};

std::optional<Scaling> ScalingNamed(std::string_view name);

// Applies the settings in a MORVANT.DSK's text to `options`, read as the settings file is
// (a line at a time, each kept to its start), so that a file of any size costs little.
// For the first few lines it cannot use, one plain sentence each goes to `problems`
// (a value quoted as outside text is), then one that counts the rest.
void ReadDesktopOptions(std::string_view text, DesktopOptions& options,
                        std::vector<std::string>& problems);
// The same for the MORVANT.DSK of the current directory, when there is one.
void ReadDesktopOptionsFile(const Files& files, DesktopOptions& options,
                            std::vector<std::string>& problems);

// Applies the command line's options; false, with the reason in `problem`, at the first
// argument that is not one of them.
bool ReadCommandLine(int argc, const char* const* argv, DesktopOptions& options,
                     std::string& problem);

}  // namespace platform::sdl
