// SPDX-License-Identifier: GPL-3.0-or-later
// The game's colours and its fades, done by switching colour pages.
#pragma once
#include <array>
#include <cstdint>

#include "platform/video.h"

namespace morvant {

struct Game;

enum PaletteOp : int16_t {
  kPaletteLoad = 0,     // the table, with paging
  kPaletteFadeIn = 1,   // from page 15 to page 0
  kPaletteFadeOut = 2,  // from page 0 to page 15
  kPaletteDark = 3,     // page 15 at once
  kPaletteBright = 4,   // page 0 at once
};

void PaletteRequest(Game& g, int16_t request);

// All 16 pages: page 0 the game's colours, each later page 4 steps darker.
const std::array<platform::Rgb6, 256>& PaletteTable();

}  // namespace morvant
