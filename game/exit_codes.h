// SPDX-License-Identifier: GPL-3.0-or-later
// The codes a program of the chain ends with. The game's codes tell the launcher what
// went wrong (or that the player asked for the run options); the setup program's code
// sends the launcher back to the title and the game. The launcher picks its final
// message by the same numbers, so all three programs read them from here.
#pragma once

namespace morvant::exit_code {

constexpr int kQuit = 0;                // the player chose QUIT
constexpr int kNoGraphics = 4;          // the launcher found no screen to show the title on
constexpr int kNoTitle = 6;             // the launcher cannot read the title picture
constexpr int kBadSettings = 7;         // the settings file is missing, unreadable or invalid
constexpr int kNoMemory = 8;            // too little free memory at start
constexpr int kBadTrackFile = 9;        // the track schematic cannot be read
constexpr int kBadAssignmentFile = 12;  // the car movements cannot be read
constexpr int kProgramError = 13;       // anything unexpected once the settings were read
constexpr int kSoundDriver = 14;        // the sound driver could not be started
constexpr int kStartGame = 20;          // setup is done: the title and the game again
constexpr int kRunOptions = 30;         // the player asked to change the run options
constexpr int kRestoreError = 133;      // unexpected error once a saved file was read

}  // namespace morvant::exit_code
