// SPDX-License-Identifier: GPL-3.0-or-later
// The operating rules: every violation is charged, announced and acknowledged the same
// way, and the two checks that are more than a comparison live here too.
#pragma once
#include <cstdint>
#include <string_view>

namespace morvant {

struct Game;

// The violation whose text is in msgText, with the clock event held off by the caller:
// 25 points, the message and its sound, the wait for the acknowledgement and the figures.
// The sound is kept in ops.ruleSound, where the sound routine leaves its status; one that
// fails ends operations with exit code 13 (exitCode is set and every caller returns).
void RuleViolation(Game& g, int16_t sound);

// Holds the clock, sets the message and the sound, then RuleViolation.
void Violation(Game& g, std::string_view message, int16_t sound);

// The train's leading end in `direction` stands where the track ends: a foreign road's
// track is refused; elsewhere the train bumps the end, shown tilted, and is refused.
void EndOfTrack(Game& g, int direction);

// Where a train heads onto the main line the engine must lead and the caboose trail.
void CheckTrainOrder(Game& g);

}  // namespace morvant
