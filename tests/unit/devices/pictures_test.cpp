// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/picture_files.h"
#include "support/test_host.h"

namespace morvant {
namespace {

using testing::PictureFile;
using testing::SchematicByte;
using testing::TempDir;

// 248 lines of 80 bytes: the 168 lines above the window and the 80 below it.
constexpr int kFramePlaneBytes = 19840;

// The value changes every 37 bytes, so a plane codes into runs, and k shifts it so that swapped
// planes show. Byte 74 of plane 1 is 2 * 5 + 61 = 71.
uint8_t FrameByte(int k, int i) {
  return static_cast<uint8_t>(i / 37 * 5 + k * 61);
}

std::vector<uint8_t> FramePlane(int k) {
  std::vector<uint8_t> plane(kFramePlaneBytes);
  for (int i = 0; i < kFramePlaneBytes; ++i) plane[i] = FrameByte(k, i);
  return plane;
}

// Run-length codes a plane the way the frame format wants it: runs and the mark byte
// itself as 0xD9 n v, everything else literally, 0xD9 0 at the end.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& plane, bool endMark = true) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < plane.size();) {
    size_t n = 1;
    while (i + n < plane.size() && plane[i + n] == plane[i] && n < 255) ++n;
    // A coded run costs three bytes, so two equal bytes are cheaper left literal. The mark byte
    // must be coded even when it stands alone, as 0xD9 1 0xD9, or a reader would take it for the
    // start of a run.
    if (n >= 3 || plane[i] == 0xD9) {
      out.insert(out.end(), {0xD9, static_cast<uint8_t>(n), plane[i]});
    } else {
      // A pair is not coded as a run: one byte goes out, and the next pass takes up the other.
      n = 1;
      out.push_back(plane[i]);
    }
    i += n;
  }
  if (endMark) out.insert(out.end(), {0xD9, 0x00});
  return out;
}

// MORVANT.DAT: some help records first, then the coded planes at the offset in its head.
std::vector<uint8_t> DataFile(const std::vector<std::vector<uint8_t>>& coded) {
  constexpr int kStart = 2 + 36 * 10;
  std::vector<uint8_t> file(kStart, 'H');
  // The offset is stored low byte first: 362 is 0x016A, so the file starts 0x6A, 0x01.
  file[0] = kStart & 0xFF;
  file[1] = kStart >> 8;
  for (const auto& plane : coded) file.insert(file.end(), plane.begin(), plane.end());
  return file;
}

std::vector<std::vector<uint8_t>> CodedFrame() {
  return {Encode(FramePlane(0)), Encode(FramePlane(1)), Encode(FramePlane(2)),
          Encode(FramePlane(3))};
}

uint8_t FrameAreaByte(const Game& g, int k, int i) {
  // k counts planes in file order; FilePlane gives the video plane that k is stored in, so the
  // tests can compare with the file directly.
  return g.p.video.plane[FilePlane(k)][kFrameOffset + i];
}

class PictureOpTest : public ::testing::Test {
 protected:
  PictureOpTest() {
    // A known filler in all of video memory, so that a byte no operation wrote can be told from
    // one that was.
    for (auto& plane : g().p.video.plane) plane.fill(0x5A);
  }
  Game& g() { return tg.g(); }
  // Returned by value: a snapshot that later operations cannot change.
  std::array<std::array<uint8_t, platform::kPlaneSize>, 4> Memory() { return g().p.video.plane; }

  // Declared before the game, so the directory is made first and removed after the game is gone.
  TempDir dir;
  testing::TestGame tg;
};

TEST_F(PictureOpTest, LoadsTheFrameOffScreenAndShowsItAroundTheWindow) {
  TempDir::Write("MORVANT.DAT", DataFile(CodedFrame()));
  PictureOp(g(), 0, 0, 0);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), k, i), FrameByte(k, i));

  PictureOp(g(), 5, 0, 0);
  for (int k = 0; k < 4; ++k) {
    for (int line = 0; line < 480; ++line) {
      for (int c = 0; c < 80; ++c) {
        int expected = 0x5A;  // the window and the message bar are the callers'
        if (line < 168) expected = FrameByte(k, line * 80 + c);
        if (line >= 368 && line < 448) expected = FrameByte(k, (line - 200) * 80 + c);
        ASSERT_EQ(testing::ScreenByte(g(), k, line, c), expected) << line << " " << c;
      }
    }
  }
}

TEST_F(PictureOpTest, AFileThatCannotBeOpenedChangesNothing) {
  // No file has been written in this test, so both the frame and the picture request meet a
  // missing one.
  const auto before = Memory();
  const auto buffers = g().dev.pictureBuffer;
  PictureOp(g(), 0, 0, 0);
  PictureOp(g(), 1, 2, 0);
  EXPECT_EQ(Memory(), before);
  EXPECT_EQ(g().dev.pictureBuffer, buffers);
}

TEST_F(PictureOpTest, ATruncatedFrameLeavesWhatWasDecoded) {
  auto coded = CodedFrame();
  // Plane 1 codes into 537 runs of three bytes and the end mark, 1613 bytes. Half of that, 806, is
  // 268 whole runs and a mark and count without a value, so 268 * 37 = 9916 bytes can be decoded.
  coded[1].resize(coded[1].size() / 2);
  coded.resize(2);
  TempDir::Write("MORVANT.DAT", DataFile(coded));
  PictureOp(g(), 0, 0, 0);
  for (int i = 0; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), 0, i), FrameByte(0, i));
  int decoded = 0;
  while (decoded < kFramePlaneBytes && FrameAreaByte(g(), 1, decoded) == FrameByte(1, decoded))
    ++decoded;
  EXPECT_GT(decoded, 1000);
  EXPECT_LT(decoded, kFramePlaneBytes);
  // The slack of 255 is the longest run a count can give: at most one damaged run may follow the
  // good bytes, and beyond it the filler must still stand.
  for (int i = decoded + 255; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), 1, i), 0x5A);
  for (int i = 0; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), 2, i), 0x5A);
}

TEST_F(PictureOpTest, AnOverlongPlaneIsCutAtItsAreaAndTheNextPlaneStillDecodes) {
  // 40,000 bytes coded for the first plane: twice its area.
  auto coded = CodedFrame();
  // The area ends inside the 78th run of 255, since 77 runs make 19,635 bytes. The reader has to
  // drop the surplus yet read on to the end mark, or plane 1 would start in the middle of plane
  // 0's data.
  coded[0] = Encode(std::vector<uint8_t>(40000, 0x77));
  TempDir::Write("MORVANT.DAT", DataFile(coded));
  PictureOp(g(), 0, 0, 0);
  for (int i = 0; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), 0, i), 0x77);
  for (int i = 0; i < kFramePlaneBytes; ++i) ASSERT_EQ(FrameAreaByte(g(), 1, i), FrameByte(1, i));
}

TEST_F(PictureOpTest, GarbledHeadsDoNotReachOutsideTheFile) {
  // An offset past the end, a one-byte file, a run mark as the last byte.
  const std::vector<std::vector<uint8_t>> files = {
      {0xFF, 0xFF, 1, 2, 3}, {0x07}, {0x02, 0x00, 0x11, 0xD9}, {0x02, 0x00, 0xD9, 0x05}};
  for (const auto& file : files) {
    TempDir::Write("MORVANT.DAT", file);
    PictureOp(g(), 0, 0, 0);
  }
  // The third file yields the literal 0x11 before its broken run. The fourth is a run without a
  // value and must not overwrite it, and neither file may touch the next byte.
  EXPECT_EQ(FrameAreaByte(g(), 0, 0), 0x11);
  EXPECT_EQ(FrameAreaByte(g(), 0, 1), 0x5A);
}

TEST_F(PictureOpTest, LoadsAPictureFilePlaneByPlane) {
  TempDir::Write("MORVANT.PS2", PictureFile(2));
  PictureOp(g(), 1, 2, 0);
  for (int k = 0; k < 4; ++k)
    for (int line = 0; line < 200; line += 7)
      for (int c = 0; c < 240; ++c)
        ASSERT_EQ(g().dev.pictureBuffer[k][line * 240 + c], SchematicByte(k, line, 120 + c));

  // Other numbers load nothing; a short file fills what it holds.
  const auto buffers = g().dev.pictureBuffer;
  for (int16_t a : {0, 4, -1}) PictureOp(g(), 1, a, 0);
  EXPECT_EQ(g().dev.pictureBuffer, buffers);
  // 50,000 bytes fill plane 0 with 48,000 and leave 2,000 for plane 1. From byte 2000 on the
  // picture loaded earlier remains.
  TempDir::Write("MORVANT.PS1", std::vector<uint8_t>(50000, 0xEE));
  PictureOp(g(), 1, 1, 0);
  EXPECT_EQ(g().dev.pictureBuffer[0], std::vector<uint8_t>(48000, 0xEE));
  EXPECT_EQ(g().dev.pictureBuffer[1][1999], 0xEE);
  EXPECT_EQ(g().dev.pictureBuffer[1][2000], buffers[1][2000]);
  EXPECT_EQ(g().dev.pictureBuffer[2], buffers[2]);
  // A longer one fills the four buffers and no more.
  std::vector<uint8_t> longer(4 * 48000 + 70000);
  for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<uint8_t>(i / 48000 + i * 3);
  TempDir::Write("MORVANT.PS3", longer);
  PictureOp(g(), 1, 3, 0);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(std::equal(g().dev.pictureBuffer[k].begin(), g().dev.pictureBuffer[k].end(),
                           longer.begin() + k * 48000))
        << k;
  }
}

TEST_F(PictureOpTest, CopiesPagesIntoSlotsAndSlotsIntoSlots) {
  TempDir::Write("MORVANT.PS3", PictureFile(3));
  PictureOp(g(), 1, 3, 0);
  // Page 11 is the last 20 columns of the 240, bytes 220 to 239. File 3 starts at schematic column
  // 240, so the page shows columns 460 to 479. Slot 1 is working columns 20 to 39 and slot 5 is
  // 100 to 119.
  PictureOp(g(), 2, 11, 1);
  PictureOp(g(), 4, 1, 5);
  PictureOp(g(), 4, 5, 5);  // onto itself: stays as it was
  for (int k = 0; k < 4; ++k) {
    for (int line = 0; line < 200; ++line) {
      for (int j = 0; j < 20; ++j) {
        ASSERT_EQ(testing::WorkByte(g(), k, line, 20 + j), SchematicByte(k, line, 460 + j));
        ASSERT_EQ(testing::WorkByte(g(), k, line, 100 + j), SchematicByte(k, line, 460 + j));
      }
      // The columns on either side of slot 1 keep the filler, so a copy is exactly 20 bytes wide.
      ASSERT_EQ(testing::WorkByte(g(), k, line, 19), 0x5A);
      ASSERT_EQ(testing::WorkByte(g(), k, line, 40), 0x5A);
    }
  }
}

TEST_F(PictureOpTest, PagesAndSlotsOutOfRangeCopyNothing) {
  TempDir::Write("MORVANT.PS1", PictureFile(1));
  PictureOp(g(), 1, 1, 0);
  const auto before = Memory();
  // Pages run from 0 to 11 and slots from 0 to 5. The extreme values would overflow 16 bits if
  // they were multiplied by 20 before being checked, and the last two rows are operations that do
  // not exist.
  const int16_t cases[][3] = {{2, 12, 0},        {2, -1, 0}, {2, 0, 6}, {2, 0, -1},
                              {2, 32767, 32767}, {4, 6, 0},  {4, 0, 6}, {4, -1, 0},
                              {4, 0, -32768},    {6, 0, 0},  {-1, 0, 0}};
  for (const auto& c : cases) PictureOp(g(), c[0], c[1], c[2]);
  EXPECT_EQ(Memory(), before);
}

TEST_F(PictureOpTest, ShowsEightyWorkingColumnsFromTheLowByteOfTheColumn) {
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 200 * 120; ++i)
      g().p.video.plane[FilePlane(k)][kWorkOffset + i] = static_cast<uint8_t>(i * 13 + k);
  // 263 is 0x0107, whose low byte is 7, so both passes must show working columns 7 to 86.
  for (int16_t a : {int16_t{7}, int16_t{256 + 7}}) {
    // Only the 38,400 visible bytes are cleared. The working area has to survive, and the second
    // pass must not succeed on what the first one drew.
    for (auto& plane : g().p.video.plane) std::fill_n(plane.begin(), 80 * 480, 0);
    PictureOp(g(), 3, a, 0);
    for (int k = 0; k < 4; ++k) {
      for (int line = 0; line < 200; ++line)
        for (int c = 0; c < 80; ++c)
          ASSERT_EQ(testing::ScreenByte(g(), k, 168 + line, c),
                    testing::WorkByte(g(), k, line, 7 + c));
      // The lines just above and below the 200-line window stay clear.
      ASSERT_EQ(testing::ScreenByte(g(), k, 167, 0), 0);
      ASSERT_EQ(testing::ScreenByte(g(), k, 368, 0), 0);
    }
  }
  PictureOp(g(), 3, 255, 0);  // beyond the working area: stays within the planes
}

}  // namespace
}  // namespace morvant
