// Reading only the start of a file, as the launcher does with the settings file and the
// title picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Files;
}

namespace morvant {

// Up to `limit` bytes from the start of the file `name` in the current directory (found
// whatever the case of its name, as DOS would); nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileStart(const platform::Files& files,
                                                  std::string_view name, size_t limit);

}  // namespace morvant
