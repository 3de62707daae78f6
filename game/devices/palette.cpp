// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/palette.h"

#include "game/devices/colours.h"
#include "game/game.h"

namespace morvant {
namespace {

// Builds sixteen pages of the sixteen colours and fades by switching pages, not by rewriting
// colours. The load request has to put the table in place before a page selection can show it.
// Entry 16 * page + c is colour c less 4 per page, stopping at 0: a 63 is down to 3 on page 15,
// while a 50 reaches 0 on page 13.
std::array<platform::Rgb6, 256> BuildTable() {
  std::array<platform::Rgb6, 256> t{};
  auto darker = [](uint8_t c, int page) {
    return static_cast<uint8_t>(c > 4 * page ? c - 4 * page : 0);
  };
  for (int page = 0; page < 16; ++page) {
    for (int c = 0; c < 16; ++c) {
      const uint8_t* base = kGameColours[c];
      t[16 * page + c] = {darker(base[0], page), darker(base[1], page), darker(base[2], page)};
    }
  }
  return t;
}

void SelectPage(Game& g, int page) {
  g.p.SetColourPaging(true);  // each selection sets the paging mode again
  g.p.SelectColourPage(page);
}

// The first page shows at once, and a pause precedes each later one. The loop ends when the page
// leaves 0..15, so step must not be 0.
void Fade(Game& g, int first, int step) {
  SelectPage(g, first);
  for (int page = first + step; page >= 0 && page <= 15; page += step) {
    g.p.PauseSeconds(platform::kFadeStepSeconds);
    SelectPage(g, page);
  }
  g.p.Present();
}

}  // namespace

const std::array<platform::Rgb6, 256>& PaletteTable() {
  static const std::array<platform::Rgb6, 256> table = BuildTable();
  return table;
}

void PaletteRequest(Game& g, int16_t request) {
  // Only the low byte selects the operation: 0x0102 fades out like 2.
  switch (request & 0xFF) {
    case kPaletteLoad:
      g.p.SetColourPaging(true);
      g.p.SetDacBlock(0, PaletteTable().data(), 256);
      break;
    case kPaletteFadeIn:
      Fade(g, 15, -1);
      break;
    case kPaletteFadeOut:
      Fade(g, 0, 1);
      break;
    case kPaletteDark:
      SelectPage(g, 15);
      break;
    case kPaletteBright:
      SelectPage(g, 0);
      break;
    default:
      break;
  }
}

}  // namespace morvant
