// The game's colours and its fades, done by switching colour pages.
#pragma once
#include <array>
#include <cstdint>

#include "platform/video.h"

namespace morvant {

struct Game;

// 0 load the table with paging, 1 fade in, 2 fade out, 3 page 15 now, 4 page 0 now.
void PaletteRequest(Game& g, int16_t request);

// All 16 pages: page 0 the game's colours, each later page 4 steps darker.
const std::array<platform::Rgb6, 256>& PaletteTable();

}  // namespace morvant
