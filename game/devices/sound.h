// SPDX-License-Identifier: GPL-3.0-or-later
// The sound routine: starts the driver, plays the game's clips.
#pragma once
#include <cstdint>

namespace morvant {

struct Game;

// Statuses of the sound routine besides the driver's own.
constexpr int16_t kSoundDone = 0;
constexpr int16_t kSoundNoSettings = 101;  // the settings file cannot be read
constexpr int16_t kSoundNoKey = 102;       // a needed key or card parameter is missing
constexpr int16_t kSoundNoClips = 103;     // MORVANT.FSD cannot be read
constexpr int16_t kSoundBadDriver = 104;   // the driver file cannot be read or is not ours
constexpr int16_t kSoundBadRequest = 105;  // a request outside 0 to 10
constexpr int16_t kSoundNoDevice = 106;    // the sound device is a blank: no sound

// The game's sounds, by the number a request plays them with.
enum SoundNumber : int16_t {
  kStartSound = 0,       // not a sound: starts the sound routine
  kWhistleSound = 1,     // the whistle
  kContactSound = 2,     // a coupling made by running onto a car
  kCouplerSound = 3,     // a coupler worked by the crew
  kSwitchSound = 4,      // a switch thrown
  kMisalignedSound = 5,  // misaligned points, a foreign road's track
  kEndOfTrackSound = 6,  // the end of the track hit
  kWarningSound = 7,     // the other rule violations, a late train, the order to wait
  kAttentionSound = 8,   // attention and done
  kCallSound = 9,        // the dispatcher's call
  kStopSound = 10,       // not a sound: stops the driver
};

// Request 0 starts the sound routine; 1..9 play that sound; 10 stops the driver. Only
// the low 8 bits of the request count. The request is replaced by a status: 0 done,
// above 0 a failure (106: there is no sound device, which is silence).
void SoundRequest(Game& g, int16_t& request);

// Plays sound `number` and gives its status.
int16_t PlaySound(Game& g, int16_t number);

// A sound that really failed: "no sound device" is the player's choice of silence.
inline bool SoundFailed(int16_t status) {
  return status > 0 && status != kSoundNoDevice;
}

}  // namespace morvant
