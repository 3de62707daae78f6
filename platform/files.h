// DOS file services: files by name in the current directory, and wildcard search.
#pragma once
#include <cstdint>
#include <optional>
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
  bool Exists(std::string_view name) const;
  // Writes the whole file or nothing: the old file stays intact until the new one is
  // complete on disk (written beside it, flushed, then renamed over it). An existing file
  // matched case-insensitively is replaced under its own name.
  bool Write(std::string_view name, const std::vector<uint8_t>& data);
  // Regular files in the current directory matching a DOS wildcard (* and ?),
  // case-insensitively, in directory order. "*.*" matches every name.
  std::vector<std::string> Find(std::string_view pattern) const;

  // True for a plain name a program may open.
  static bool PlainName(std::string_view name);
  // The DOS wildcard match, case-insensitive.
  static bool Matches(std::string_view pattern, std::string_view name);

  // For tests: make writes fail after this many bytes (-1: never).
  int failWriteAfter = -1;
};

}  // namespace platform
