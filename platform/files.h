// SPDX-License-Identifier: GPL-3.0-or-later
// DOS file services: files by name in the current directory, and wildcard search. What
// the game directory does not hold is read from the installed game, which is never written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
 public:
  // A name is taken relative to the current directory; when no file has that exact name,
  // a case-insensitive match is used, as DOS would. Programs open files by plain name
  // only: a name with '/' or '\\' in it, an empty one, "." or ".." is refused (nothing
  // read, false written, no match).
  std::optional<std::vector<uint8_t>> Read(std::string_view name) const;
  // At most `limit` bytes from the start of the file, the rest never read.
  std::optional<std::vector<uint8_t>> ReadStart(std::string_view name, size_t limit) const;
  // The file a piece at a time, so that a file of any size costs one piece of memory:
  // `take` gets each piece in order and returns false to read no further. False when the
  // file cannot be opened or a read fails.
  using Piece = std::span<const uint8_t>;
  bool ReadPieces(std::string_view name, const std::function<bool(Piece)>& take) const;
  bool Exists(std::string_view name) const;
  // Writes the whole file or nothing: the old file stays intact until the new one is
  // complete on disk (written beside it, flushed, then renamed over it). An existing file
  // matched case-insensitively is replaced under its own name. The file beside it is made
  // new under a name nobody can guess, never opened through a link, and readable by others
  // only once it is whole; a name that is a link is replaced by a plain file. Writers of
  // one name, in this program or another, each have a file of their own: what a killed
  // write left beside the target goes with a later write once it is a minute old and no
  // writer holds it, so concurrent writes each succeed and the last one wins whole.
  bool Write(std::string_view name, const std::vector<uint8_t>& data);
  // Regular files in the current directory matching a DOS wildcard (* and ?),
  // case-insensitively, in directory order, then those of the installed data that the
  // current directory has no file of that name for. "*.*" matches every name.
  std::vector<std::string> Find(std::string_view pattern) const;

  // True for a plain name a program may open.
  static bool PlainName(std::string_view name);
  // The DOS wildcard match, case-insensitive.
  static bool Matches(std::string_view pattern, std::string_view name);

  // The installed game: a name opened for reading (or listed) that is not in the current
  // directory is taken from `data`, and a program started by name that is not there from
  // `programs`. Set once at start, by each program's main; empty (the default): none.
  static void SetInstalledGame(std::string data, std::string programs);
  // The path a program of this name is started from: the current directory's file, else
  // the installed program, else the name in the current directory (which is not there).
  static std::string ProgramPath(std::string_view name);

  // For tests: make writes fail after this many bytes (-1: never).
  int failWriteAfter = -1;
};

}  // namespace platform
