// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.DAT: 36-byte records. Record 1 starts with the byte offset of the frame
// picture (16-bit little-endian); records 2 on hold the help text, one 36-character line
// each; the run-length coded frame picture follows the last line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/canvas.h"

namespace assets {

constexpr int kRecordSize = 36;
constexpr int kHelpPageLines = 22;
constexpr size_t kFrameCodedLimit = 60000;

// The help source: lines of at most 36 characters the game's font can draw, pages
// separated by a line holding "~". Each page is padded to 22 lines so that the viewer's
// pages begin where the author's do. Throws std::runtime_error naming a faulty line.
std::vector<std::string> ReadHelpLines(const std::string& source);

// Throws when the frame or the whole file would break the file's limits.
std::vector<uint8_t> BuildDat(const std::vector<std::string>& help, const Canvas& frame);

}  // namespace assets
