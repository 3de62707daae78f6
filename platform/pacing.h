// SPDX-License-Identifier: GPL-3.0-or-later
// How long the programs' empty counting loops and pauses last. One place for all of it,
// chosen so that the default speed (SPEED=30, a delay of 3) plays well: a pass of the
// operations loop waits 27 rounds (about 0.1 s, so a held arrow key moves the train about
// ten segments a second) and each step of the other train 9 rounds (its run past the local
// about 1 s).
#pragma once

namespace platform {

constexpr double kRoundSeconds = 0.0035;    // one round of an empty counting loop
constexpr double kFadeStepSeconds = 0.033;  // between two of a fade's 16 steps (~0.5 s)
constexpr double kIdleWaitSeconds = 0.004;  // a read that finds nothing waits this long
constexpr double kTimeReadSeconds = 0.001;  // a read of the time of day lets this pass
// The selection cursor is lit, then dark, for kBlinkBaseSeconds + d^2 x
// kBlinkSecondsPerDelaySquared each (d = speedDelay): 0.33 s at the default speed, three
// changes a second, slower as the game is set slower. Nine rounds would be a 30 ms shimmer.
constexpr double kBlinkBaseSeconds = 0.15;
constexpr double kBlinkSecondsPerDelaySquared = 0.02;
constexpr double kFrameSeconds = 1.0 / 60;  // the screen is shown at most this often
                                            // from idle reads and pauses
// The longest wait of a read that finds nothing, on a host whose waits end at the first
// input, once the program does nothing but read (a menu, a message waiting for a key).
constexpr double kQuietWaitSeconds = 1.0;

}  // namespace platform
