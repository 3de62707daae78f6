// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's own files are read from when the game directory has no copy: the
// folder of the programs, which may sit anywhere and be read-only.
#pragma once
#include <string>

namespace platform::win32 {

// A folder (UTF-8) whose plain files are read, never written, when the current directory
// has no file of the name, and whose programs are started when it has none of the name;
// empty: none. The same as Files::SetInstalledGame with one folder for both.
void SetReadFallbackFolder(const std::string& folder);
const std::string& ReadFallbackFolder();
const std::string& ProgramFallbackFolder();

// The folder the running program's file is in.
std::string ProgramFolder();

}  // namespace platform::win32
