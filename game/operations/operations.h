// SPDX-License-Identifier: GPL-3.0-or-later
// Operations: the game proper, until the player asks for the menu.
#pragma once

#include "game/input/command_input.h"  // the commands the loop acts on

namespace morvant {

struct Game;

void RunOperations(Game& g);
// One turn of the operations loop: the pass pause, one look at the input, its command.
void OperationsPass(Game& g);

// Acts on the command still held in ops.cmd, without reading new input.
void Redispatch(Game& g);
// Waits for the acknowledgement of the message on the message line, as the settings say.
void WaitForAck(Game& g);
// Waits until n seconds of the time of day have passed.
void WaitSeconds(Game& g, int n);
// The short pause of the other train's steps: speedDelay squared rounds.
void OperationsPause(Game& g);
// Throws away keys typed while the train moved.
void FlushKeyboard(Game& g);

}  // namespace morvant
