// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sound_outputs.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace platform::sdl {
namespace {

using Env = std::function<std::string(const char*)>;

bool Exists(const std::string& root, const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(root + path, error);
}

template <typename Test>
bool AnyEntry(const std::string& directory, Test test) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (test(entry.path().filename().string())) return true;
  }
  return false;
}

// A playback device of ALSA (pcmC0D0p) or the old OSS one.
bool HasSoundCard(const std::string& root) {
  return Exists(root, "/dev/dsp") || AnyEntry(root + "/dev/snd", [](const std::string& name) {
           return name.starts_with("pcmC") && name.ends_with('p');
         });
}

// PulseAudio's or PipeWire's socket, the player's or the whole system's; JACK's and
// sndio's places.
bool HasSoundServer(const std::string& root, const Env& env) {
  const std::string runtime = env("XDG_RUNTIME_DIR");
  if (!runtime.empty() &&
      (Exists(root, runtime + "/pulse/native") || Exists(root, runtime + "/pipewire-0"))) {
    return true;
  }
  for (const char* path : {"/run/pulse/native", "/var/run/pulse/native", "/tmp/sndio", "/tmp/aucat"}) {
    if (Exists(root, path)) return true;
  }
  return AnyEntry(root + "/dev/shm", [](const std::string& name) { return name.starts_with("jack"); });
}

// An ALSA configuration may send the sound anywhere, and a variable names a driver, a
// device or a server that SDL will look for.
bool PlayerChoseAnOutput(const std::string& root, const Env& env) {
  for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE",
                           "JACK_DEFAULT_SERVER", "ALSA_CONFIG_PATH"}) {
    if (!env(name).empty()) return true;
  }
  if (Exists(root, "/etc/asound.conf")) return true;
  const std::string home = env("HOME"), config = env("XDG_CONFIG_HOME");
  return (!home.empty() && (Exists(root, home + "/.asoundrc") ||
                            Exists(root, home + "/.config/alsa/asoundrc"))) ||
         (!config.empty() && Exists(root, config + "/alsa/asoundrc"));
}

}  // namespace

std::string NoSoundOutputReason(const std::string& root, const Env& env) {
  if (HasSoundCard(root) || HasSoundServer(root, env) || PlayerChoseAnOutput(root, env)) return "";
  return "no sound card, no sound server";
}

std::string NoSoundOutputReason() {
#if defined(__linux__)
  return NoSoundOutputReason("", [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
#else
  return "";  // elsewhere the places differ: SDL looks
#endif
}

}  // namespace platform::sdl
