// SPDX-License-Identifier: GPL-3.0-or-later
// Checksums that tie a recording to what it was made with: the data files, the screen
// and the program's state at an idle point, and the build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record/recording.h"

namespace platform::record {

// Of data files, state reports and (format 2) the frame.
uint32_t Checksum(const void* data, size_t bytes);
// The same strength over a frame, several times faster (recording format 3 on).
uint32_t ScreenChecksum(const void* data, size_t bytes);
inline uint32_t Checksum(std::string_view text) { return Checksum(text.data(), text.size()); }

// Every file the programs may read in the current directory: regular files with DOS
// names (8.3) that are not programs (no execute permission) and not `skip` (the
// recording itself), by name.
std::vector<DataFile> DataFiles(const std::string& skip);

// The player's own files (saved assignments, *.SAV): a recorded run may have written
// them itself, so they are compared apart from the data files.
bool PlayersFile(const std::string& name);

// The data files (or with `players`, the player's files) that differ between a
// recording and the directory, as a list; empty when they agree.
std::string DataFilesDiffer(const std::vector<DataFile>& recorded,
                            const std::vector<DataFile>& present, bool players = false);

// What the build was made from (the source revision), the same in every program of it.
std::string BuildIdentity();

}  // namespace platform::record
