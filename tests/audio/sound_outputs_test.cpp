// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a sound output may be there, over a made-up file tree and environment.
#include "platform/sdl/sound_outputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

// Each case gets its own file tree and variable lookup, and an empty reason counts as "an output
// may be there".
TEST(SoundOutputsTest, OnlyAMachineWithNoWayToSoundHasNone) {
  struct Case {
    const char* what;
    // Absolute paths as the machine would have them; each needs a slash, since the part before the
    // last one becomes the directory.
    std::vector<std::string> files;
    std::map<std::string, std::string> env;
    bool none;
  };
  // Variables hold paths without the scratch root, so a case such as /run/user/7 passes only if
  // the root is put in front of them.
  const Case cases[] = {
      {"nothing at all", {}, {}, true},
      {"a card's control and capture only", {"/dev/snd/controlC0", "/dev/snd/pcmC0D0c"}, {}, true},
      {"a playback device", {"/dev/snd/pcmC1D3p"}, {}, false},
      {"OSS", {"/dev/dsp"}, {}, false},
      {"the player's PulseAudio", {"/run/user/7/pulse/native"}, {{"XDG_RUNTIME_DIR", "/run/user/7"}}, false},
      {"the player's PipeWire", {"/run/user/7/pipewire-0"}, {{"XDG_RUNTIME_DIR", "/run/user/7"}}, false},
      {"another player's PulseAudio", {"/run/user/8/pulse/native"}, {{"XDG_RUNTIME_DIR", "/run/user/7"}}, true},
      {"a system-wide PulseAudio", {"/run/pulse/native"}, {}, false},
      {"a JACK server", {"/dev/shm/jack_default_0"}, {}, false},
      {"an ALSA configuration", {"/etc/asound.conf"}, {}, false},
      {"the player's ALSA configuration", {"/home/p/.asoundrc"}, {{"HOME", "/home/p"}}, false},
      {"a driver named by the player", {}, {{"SDL_AUDIODRIVER", "disk"}}, false},
      {"a server named by the player", {}, {{"PULSE_SERVER", "tcp:elsewhere"}}, false},
  };
  // The process id keeps test runs going on at the same time out of each other's trees.
  const fs::path base = fs::temp_directory_path() / ("sound_outputs_" + std::to_string(getpid()));
  int n = 0;
  for (const Case& c : cases) {
    const fs::path root = base / std::to_string(n++);
    for (const std::string& file : c.files) {
      // Joined as strings because fs::path's / operator would drop the root before an absolute
      // path; /dev/snd/pcmC1D3p makes root/dev/snd.
      fs::create_directories((root.string() + file.substr(0, file.rfind('/'))));
      std::ofstream(root.string() + file).put('\n');
    }
    // Even the case with no files has an empty dev directory.
    fs::create_directories(root / "dev");
    // An unset variable reads as an empty string.
    const std::string reason = NoSoundOutputReason(root.string(), [&](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    });
    // EXPECT rather than ASSERT, so a failed case still lets the others run and the tree be
    // removed.
    EXPECT_EQ(!reason.empty(), c.none) << c.what << ": \"" << reason << "\"";
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace platform::sdl
