// Preview images: an indexed canvas written as RGB PNG in the game's palette.
#pragma once
#include <string>

#include "tools/layout/schematic_picture.h"

namespace morvant::layout {

// 6-bit palette components shown as 8 bits: (c * 255 + 31) / 63.
bool WritePng(const std::string& path, const Canvas& c, int scale = 1);

}  // namespace morvant::layout
