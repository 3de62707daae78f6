// SPDX-License-Identifier: GPL-3.0-or-later
// The run-length code of the frame and title pictures: a byte other than 0xD9 stands for
// itself, 0xD9 n v for n copies of v (n 1..255), 0xD9 0 ends a plane.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

constexpr uint8_t kRunMark = 0xD9;

// Codes one plane, end marker included. Runs of four or more (and every 0xD9) are
// coded as runs; a run of three would cost as much as it saves.
std::vector<uint8_t> EncodePlane(const std::vector<uint8_t>& plane);

}  // namespace assets
