// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/title.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/unit/launcher/scratch_dir.h"
#include "tests/unit/support/test_host.h"

namespace morvant {
namespace {

using Bytes = std::vector<uint8_t>;

// Plane decoding, one case per rule of the code and per way a plane can go wrong.
struct PlaneCase {
  const char* name;
  Bytes code;
  size_t end;                  // where the next plane starts
  std::vector<uint8_t> start;  // the first bytes of the plane afterwards
};

TEST(TitlePlaneTest, DecodesTheRunLengthCode) {
  const PlaneCase cases[] = {
      {"literals", {1, 2, 3, 0xD9, 0, 9}, 5, {1, 2, 3, 0xAA}},
      {"an empty plane keeps what the area held", {0xD9, 0, 7}, 2, {0xAA, 0xAA}},
      {"a stored 0xD9", {0xD9, 1, 0xD9, 0xD9, 0}, 5, {0xD9, 0xAA}},
      {"a run", {0xD9, 3, 7, 8, 0xD9, 0}, 6, {7, 7, 7, 8, 0xAA}},
      {"code that ends inside a run", {5, 0xD9, 4}, 3, {5, 0xAA}},
      {"code that ends after the mark", {5, 0xD9}, 2, {5, 0xAA}},
      {"code without an end marker", {5, 6}, 2, {5, 6, 0xAA}},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto plane = std::make_unique<TitlePlane>();
    // Filling with 0xAA shows where decoding stopped: each expected start ends in 0xAA, so a byte
    // written too far fails the case. The run {0xD9, 3, 7, 8, 0xD9, 0} writes 7, 7, 7, 8 and must
    // leave the fifth byte alone.
    plane->fill(0xAA);
    // The result is the position after the end marker, or the code's length when the code breaks
    // off: {5, 0xD9, 4} gives 3, and its unfinished run writes nothing.
    EXPECT_EQ(DecodeTitlePlane(c.code, 0, *plane), c.end);
    EXPECT_EQ(Bytes(plane->begin(), plane->begin() + c.start.size()), c.start);
  }
}

TEST(TitlePlaneTest, RunOf255WritesExactly255Bytes) {
  // make_unique zeroes the plane, so the 0 expected at index 255 means that the run stopped there.
  auto plane = std::make_unique<TitlePlane>();
  const Bytes code = {0xD9, 255, 4, 0xD9, 0};
  DecodeTitlePlane(code, 0, *plane);
  EXPECT_EQ((*plane)[254], 4);
  EXPECT_EQ((*plane)[255], 0);
}

TEST(TitlePlaneTest, OutputBeyondThePlaneIsDroppedAndTheNextPlaneStillFound) {
  Bytes file;
  for (int i = 0; i < 104; ++i) file.insert(file.end(), {0xD9, 255, 0x11});  // 26,520 bytes
  // With the plane already full, 0x22 is a literal with nowhere to go. The decoder must still read
  // on to the end marker, or 0x33 would not land at the start of plane 1.
  file.insert(file.end(), {0x22, 0xD9, 0, 0x33, 0xD9, 0});
  auto planes = std::make_unique<TitlePlanes>();
  DecodeTitle(file, *planes);
  EXPECT_EQ((*planes)[0].back(), 0x11);
  EXPECT_EQ((*planes)[1][0], 0x33);
  EXPECT_EQ((*planes)[1][1], 0);
}

TEST(TitlePlaneTest, OnlyTheFirst26000BytesAreDecoded) {
  Bytes file(kTitleFileLimit, 0x11);
  file.insert(file.end(), 600, 0x22);
  auto planes = std::make_unique<TitlePlanes>();
  DecodeTitle(file, *planes);
  EXPECT_EQ((*planes)[0][kTitleFileLimit - 1], 0x11);
  EXPECT_EQ((*planes)[0][kTitleFileLimit], 0);
  EXPECT_EQ((*planes)[1][0], 0);
}

// A host that remembers whether each frame it was shown was all black.
class FrameHost : public testing::TestHost {
 public:
  void Present(const uint32_t* pixels) override {
    TestHost::Present(pixels);
    bool black = true;
    for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i) {
      black = black && (pixels[i] & 0xFFFFFF) == 0;
    }
    blackFrames.push_back(black);
  }
  std::vector<bool> blackFrames;
};

// A picture whose row r has pixel value r % 16 everywhere, coded literally.
Bytes StripedTitle() {
  Bytes file;
  // The planes are written from the highest bit to the lowest. Row 5 is 0101 in binary, so its 80
  // bytes are 0x00, 0xFF, 0x00 and 0xFF in the four planes.
  for (int bit : {8, 4, 2, 1}) {
    for (int row = 0; row < 330; ++row) {
      const uint8_t b = (row % 16) & bit ? 0xFF : 0x00;
      file.insert(file.end(), {0xD9, 80, b});
    }
    file.insert(file.end(), {0xD9, 0});
  }
  return file;
}

struct TitleScreen : ::testing::Test {
  TitleScreen() : platform(host) { platform.SetMode(platform::kModeGraphics); }
  testing::ScratchDir dir;
  // Members are built in the order declared, so host has to stand before platform, whose
  // constructor takes it.
  FrameHost host;
  platform::Platform platform;
};

TEST_F(TitleScreen, ShowsTheBandsOnColourOneAndRevealsThemAtOnce) {
  const Bytes file = StripedTitle();
  testing::ScratchDir::Write("MORVANT.HDR", std::string(file.begin(), file.end()));
  ASSERT_TRUE(ShowTitle(platform));

  struct Row {
    int screen;
    int value;
  };
  // Picture rows 0 to 50 belong at screen rows 59 to 109, rows 51 to 291 at 139 to 379, and rows
  // 292 to 329 at 418 to 455; the bands around them show value 1. The cases sit on both sides of
  // each edge: screen row 379 shows 291 % 16 = 3, and 380 is back to 1.
  const Row rows[] = {{0, 1},          {58, 1},         {59, 0},         {109, 50 % 16}, {110, 1},
                      {138, 1},        {139, 51 % 16},  {379, 291 % 16}, {380, 1},       {417, 1},
                      {418, 292 % 16}, {455, 329 % 16}, {456, 1},        {479, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(platform.video.Pixel(0, r.screen), r.value) << "screen row " << r.screen;
    EXPECT_EQ(platform.video.Pixel(639, r.screen), r.value) << "screen row " << r.screen;
  }
  EXPECT_TRUE(platform.video.colourPaging);
  EXPECT_EQ(platform.video.page, 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(platform.video.dac[i], kTitleColours[i]) << i;
  // Pixel value 6 shows entry 4 of the page, the mode's standard mapping.
  EXPECT_EQ(platform.video.DacIndex(6), 4);
  ASSERT_GE(host.blackFrames.size(), 2u);
  EXPECT_TRUE(host.blackFrames.front());
  EXPECT_FALSE(host.blackFrames.back());
  EXPECT_EQ(host.frame[0], 0xFF000000u | (platform::Expand6(29) << 8));
}

TEST_F(TitleScreen, StaysAMomentUnlessAKeyIsPressed) {
  // Four planes of nothing but an end marker. The length 8 is needed because the text holds zero
  // bytes, and a plain C string would end at the first of them.
  testing::ScratchDir::Write("MORVANT.HDR", std::string("\xD9\0\xD9\0\xD9\0\xD9\0", 8));
  const double start = platform.Now();
  ASSERT_TRUE(ShowTitle(platform));
  const double held = platform.Now() - start;
  EXPECT_GE(held, 1.0);
  EXPECT_LE(held, 2.5);

  // The key is sent before the call, so one that is already waiting must shorten the stay too.
  host.Key(' ');
  const double again = platform.Now();
  ASSERT_TRUE(ShowTitle(platform));
  EXPECT_LT(platform.Now() - again, 0.5);
}

TEST_F(TitleScreen, FailsWithoutTheFile) {
  EXPECT_FALSE(ShowTitle(platform));
}

}  // namespace
}  // namespace morvant
