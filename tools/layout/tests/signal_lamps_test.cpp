// SPDX-License-Identifier: GPL-3.0-or-later
// The signal lamps read without colour: at every signal of the shipped layout, every two
// aspects differ in lightness alone, and so also as a deuteranope and a protanope see
// them. The plain lamps are the check on the measure: they are told apart by hue, so
// some pair of them must fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/layout/colour_vision.h"
#include "tools/layout/scene_preview.h"
#include "tools/layout/tests/layout_fixture.h"

namespace morvant::layout {
namespace {

using sprites::LampSet;

// A pixel tells two pictures apart when its lightness differs by this much (L*, of
// 100): well above what a greyscale print or a dim screen blurs together.
constexpr double kLightnessStep = 20;
// ... and a pair of lamps is told apart by a shape, not a speck.
constexpr int kPixelsToTell = 4;

int PixelsTellingApart(const Canvas& a, const Canvas& b, Vision v) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (std::abs(LightnessSeen(a.pixels[i], v) - LightnessSeen(b.pixels[i], v)) >= kLightnessStep)
      ++count;
  return count;
}

const char* Name(Vision v) {
  switch (v) {
    case Vision::kGreyscale: return "greyscale";
    case Vision::kDeuteranopia: return "deuteranopia";
    case Vision::kProtanopia: return "protanopia";
    case Vision::kColour: break;
  }
  return "colour";
}

constexpr Vision kWithoutHue[] = {Vision::kGreyscale, Vision::kDeuteranopia, Vision::kProtanopia};

struct Shipped {
  testing::Compiled compiled = testing::Compile(testing::ShippedSource());
  Canvas schematic = DrawSchematic(compiled.src, compiled.files.tables);
  const TrackTables& tables = compiled.files.tables;
};

const Shipped& TheLayout() {
  static const Shipped shipped;
  return shipped;
}

// The fewest pixels that tell two aspects of one signal apart, over every signal and
// every pair of aspects, under vision v.
int FewestTellingPixels(LampSet lamps, Vision v, std::string* where) {
  const Shipped& s = TheLayout();
  int fewest = 1 << 30;
  for (int i = 1; i <= s.tables.signalCount; ++i) {
    if (!s.tables.sig[i].exists) continue;
    for (int a = 1; a <= sprites::kLampCount; ++a)
      for (int b = a + 1; b <= sprites::kLampCount; ++b) {
        const int n = PixelsTellingApart(SignalCloseUp(s.schematic, s.tables, i, a, lamps),
                                         SignalCloseUp(s.schematic, s.tables, i, b, lamps), v);
        if (n < fewest) {
          fewest = n;
          *where = "signal " + std::to_string(i) + ", aspects " + std::to_string(a) + " and " +
                   std::to_string(b);
        }
      }
  }
  return fewest;
}

TEST(SignalLamps, EveryPairOfAspectsDiffersWithoutHue) {
  ASSERT_TRUE(TheLayout().compiled.errors.empty());
  ASSERT_GT(TheLayout().tables.signalCount, 0);
  for (Vision v : kWithoutHue) {
    std::string where;
    EXPECT_GE(FewestTellingPixels(LampSet::kShapes, v, &where), kPixelsToTell)
        << Name(v) << ": " << where;
  }
}

TEST(SignalLamps, PlainLampsNeedHueSoTheMeasureHasTeeth) {
  for (Vision v : kWithoutHue) {
    std::string where;
    EXPECT_LT(FewestTellingPixels(LampSet::kPlain, v, &where), kPixelsToTell) << Name(v);
  }
}

// The simulations themselves: neutrals stay neutral (the matrices' rows sum to one, to
// a rounding), and the red and the green that dichromats confuse both come out as a
// yellow, red and green components alike, lighter or darker.
bool Yellowish(const std::array<uint8_t, 3>& c) {
  return std::abs(c[0] - c[1]) <= std::max(c[0], c[1]) / 4 && c[2] < std::min(c[0], c[1]);
}

TEST(SignalLamps, VisionSimulationsKeepNeutralsAndConfuseRedWithGreen) {
  for (Vision v : kVisions) {
    EXPECT_NEAR(LightnessSeen(15, v), 100, 0.5) << Name(v);
    EXPECT_NEAR(LightnessSeen(0, v), 0, 0.5) << Name(v);
    const auto grey = SeenAs(11, v), colour = SeenAs(11, Vision::kColour);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(grey[k], colour[k], 2) << Name(v);
  }
  for (int c : {14, 3}) {
    EXPECT_FALSE(Yellowish(SeenAs(c, Vision::kColour))) << c;
    for (Vision v : {Vision::kDeuteranopia, Vision::kProtanopia})
      EXPECT_TRUE(Yellowish(SeenAs(c, v))) << Name(v) << " " << c;
  }
}

}  // namespace
}  // namespace morvant::layout
