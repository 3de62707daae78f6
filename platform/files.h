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
  // a case-insensitive match is used, as DOS would.
  std::optional<std::vector<uint8_t>> Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // Writes the whole file or nothing: the old file stays intact until the new one is
  // complete on disk (written beside it, flushed, then renamed over it).
  bool Write(std::string_view name, const std::vector<uint8_t>& data);
  // Names in the current directory matching a DOS wildcard (* and ?), case-insensitively,
  // in directory order.
  std::vector<std::string> Find(std::string_view pattern) const;

  // For tests: make the next writes fail after this many bytes (-1: never).
  int failWriteAfter = -1;
};

}  // namespace platform
