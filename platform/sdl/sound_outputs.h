// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this machine could have a sound output at all, found without SDL's audio: a
// failed search by SDL loads and runs much of ALSA, PulseAudio and their libraries, whose
// pages then stay with the game to its end, for nothing.
#pragma once
#include <functional>
#include <string>

namespace platform::sdl {

// Empty when some output may be there (a sound card, a sound server, a configuration or
// a choice of the player's that could lead to one): then only SDL can tell. Otherwise
// why there is none, for the player's one line.
std::string NoSoundOutputReason();
// The same below the directory `root` (its "/dev/snd", "/etc/asound.conf", ...), with
// the environment as `env` gives it ("" for a variable that is not set).
std::string NoSoundOutputReason(const std::string& root,
                                const std::function<std::string(const char*)>& env);

}  // namespace platform::sdl
