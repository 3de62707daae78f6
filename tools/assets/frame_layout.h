// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the screen frame from its layout source (data/frame/frame.txt) onto a whole
// 640 x 480 screen, and cuts the frame picture's 248 lines out of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/canvas.h"

namespace assets {

constexpr int kFrameUpperLines = 168;  // screen lines 0..167
constexpr int kFrameLowerTop = 368;    // screen lines 368..447 follow them
constexpr int kFrameLines = 248;
constexpr int kBarTop = 151;
constexpr int kBarRows = 13;

// `bar` is the overview bar, 640 x 13 colour numbers, or empty for a plain one.
// Throws std::runtime_error naming the line of a faulty command.
Canvas DrawFrameScreen(const std::string& source, const std::vector<uint8_t>& bar);
// Screen lines 0..167 and 368..447 as one 640 x 248 picture.
Canvas CutFrame(const Canvas& screen);

}  // namespace assets
