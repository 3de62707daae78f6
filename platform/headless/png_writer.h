// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's screenshots.
#pragma once
#include <cstdint>
#include <string>

namespace platform::headless {

// Writes `width` x `height` pixels 0xAARRGGBB as an 8-bit RGB PNG; false on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace platform::headless
