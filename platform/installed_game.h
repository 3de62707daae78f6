// SPDX-License-Identifier: GPL-3.0-or-later
// Where the installed game is, seen from the running program: the other programs beside
// it, the game's own data where the install rules put them (relative to the programs, so
// that any prefix works).
#pragma once
#include <string>

namespace platform {

// The folder the running program's file is in; empty when the system does not tell.
std::string ProgramFolder();

// The installed data folder for programs in `programs`, where the install rules put it;
// empty when it is not there (programs in a game directory that holds everything, as
// the build's own, which must not see files from anywhere else). On Windows the game's
// folder holds both, and is the data folder.
std::string DataFolderFor(const std::string& programs);

// Tells the file services where the installed game is, when the running program is an
// installed one. Each program's main calls it once, before anything is read.
void UseInstalledGame();

}  // namespace platform
