// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/installed_game.h"

#include <sys/stat.h>

#include "platform/files.h"
#ifdef _WIN32
#include "platform/win32/win32_files.h"
#else
#include <unistd.h>
#endif

#ifndef MORVANT_DATA_FROM_PROGRAMS
// Finds the game's folders from the running program's own path and registers them for file
// reading. Outside Windows, the data folder must exist, or nothing is registered.
#define MORVANT_DATA_FROM_PROGRAMS "../../share/morvant"
#endif

namespace platform {

#ifdef _WIN32
// The game's folder holds the programs and the data together.
std::string ProgramFolder() {
  return win32::ProgramFolder();
}

std::string DataFolderFor(const std::string& programs) {
  return programs;
}

void UseInstalledGame() {
  win32::SetReadFallbackFolder(ProgramFolder());
}
#else
std::string ProgramFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink adds no terminator and cuts a long path without an error, so a result that fills the
  // buffer counts as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return "";
  const std::string file(path, static_cast<size_t>(n));
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return "";
  // "/usr/bin/game" gives "/usr/bin"; a program directly in the root gives "/", not an empty
  // string.
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string DataFolderFor(const std::string& programs) {
  // An empty folder would otherwise turn the relative path into one from the root.
  if (programs.empty()) return "";
  const std::string installed = programs + "/" + MORVANT_DATA_FROM_PROGRAMS;
  struct stat st;
  if (::stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return installed;
  return "";
}

void UseInstalledGame() {
  const std::string programs = ProgramFolder();
  const std::string data = DataFolderFor(programs);
  if (!data.empty()) Files::SetInstalledGame(data, programs);
}
#endif

}  // namespace platform
