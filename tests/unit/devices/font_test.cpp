#include "game/devices/font.h"

#include <gtest/gtest.h>

namespace morvant {
namespace {

TEST(Font, HeightAndGlyphPlacement) {
  ASSERT_EQ(kFont[0], 10);
  // "A" starts 33 glyphs in; its top row is the narrow apex, its bottom the wide feet.
  const uint8_t* a = &kFont[1 + ('A' - 32) * 10];
  EXPECT_EQ(a[0], 0x3C);
  EXPECT_EQ(a[9], 0xE7);
  // The last glyph, the down arrow, ends exactly at the end of the block.
  EXPECT_EQ(kFont[kFontBytes - 1], 0x18);
}

}  // namespace
}  // namespace morvant
