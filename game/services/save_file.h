// SPDX-License-Identifier: GPL-3.0-or-later
// The saved assignment's file: its name and its text, written and read by one walk over
// the saved items so that the writer and the reader can never disagree on the order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvant {

struct SharedState;

// The crew's file: the identification and the .SAV extension.
std::string SaveFileName(const SharedState& s);
std::vector<uint8_t> SaveFileBytes(const SharedState& s);
// The whole file read into a copy of the running state, so that nothing of a faulty file
// ever reaches the assignment being played; items that are not saved keep their values.
// False when any number breaks its range, the items disagree, or more follows than the
// layout in play asks for.
bool ReadSaveFile(const SharedState& running, const std::vector<uint8_t>& bytes,
                  SharedState& restored);

}  // namespace morvant
