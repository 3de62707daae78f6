// SPDX-License-Identifier: GPL-3.0-or-later
// Saving an assignment to the crew's file and picking a saved one to restore: the prompts,
// the picker and the checks around them (the file's text is save_file.h's).
#pragma once

namespace morvant {

struct Game;

void SaveAssignment(Game& g);
// Leaves restoreRequested set when the player chose a file.
void PickSavedFile(Game& g);
// Reads the chosen file (savFileName) into the saved items of the state.
void ReadSavedFile(Game& g);

}  // namespace morvant
