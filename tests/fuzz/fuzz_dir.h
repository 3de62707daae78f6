// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: one scratch directory per process, entered at start-up,
// into which each input is written as the file the reader under test opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvant::fuzz {

// Creates the directory on the first call and makes it the current directory; later
// calls do nothing. The directory is removed when the process ends normally.
void EnterScratchDir();

// Writes `size` bytes as the file `name` of the scratch directory (entered if need be).
void WriteInput(const std::string& name, const uint8_t* data, size_t size);

// Removes the file `name` from the scratch directory, if it is there.
void RemoveInput(const std::string& name);

}  // namespace morvant::fuzz
