// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.FSD and the driver files as the sound routine and an independent reader see
// them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/unit/assets/asset_files.h"

namespace {

using asset_test::ReadDist;

// Checks the built sound file against the recipe it was made from, and the driver files by size
// and signature. Before each SoundFile test the fixture follows the offset table at the head of
// MORVANT.FSD and notes where each clip's block lies; the tests then compare those blocks with the
// recipe's lengths and give them to sox as separate files.
struct ClipBlock {
  size_t start;  // offset of the block in the file
  size_t samples;
  int timeConstant;
};

// Clip lengths in samples as the recipe asks for them.
std::map<int, size_t> RecipeLengths() {
  std::ifstream in(std::string(MORVANT_SOURCE) + "/data/sounds/sounds.txt");
  std::map<int, size_t> lengths;
  std::string line;
  int rate = 0, clip = -1;
  while (std::getline(in, line)) {
    std::istringstream a(line);
    std::string cmd;
    a >> cmd;
    if (cmd == "rate") a >> rate;
    if (cmd == "clip") a >> clip;
    double seconds;
    // Uses the rate and clip read last, so both must stand above the length line. Adding 0.5
    // rounds to the nearest sample: 0.25 s at 11025 gives 2756.75, cut to 2756.
    if (cmd == "length" && a >> seconds) lengths[clip] = static_cast<size_t>(seconds * rate + 0.5);
  }
  return lengths;
}

class SoundFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fsd = ReadDist("MORVANT.FSD");
    ASSERT_GE(fsd.size(), 18u) << "MORVANT.FSD missing";
    for (int k = 0; k < 9; ++k) {
      // Table entries are low byte first and count from the end of the 18-byte table: bytes 0x34
      // 0x12 give 4660 + 18 = 4678.
      const size_t at = 18 + (fsd[2 * k] | fsd[2 * k + 1] << 8);
      ASSERT_LT(at + 6, fsd.size()) << "clip " << k;
      ASSERT_EQ(fsd[at], 1) << "clip " << k << " starts with a sound data block";
      const size_t length = fsd[at + 1] | fsd[at + 2] << 8 | fsd[at + 3] << 16;
      ASSERT_EQ(fsd[at + 5], 0) << "clip " << k << " is 8-bit unsigned PCM";
      ASSERT_LT(at + 4 + length, fsd.size());
      ASSERT_EQ(fsd[at + 4 + length], 0) << "clip " << k << " ends with a terminator";
      // The block's length also counts the time constant and the format byte, hence the 2 less: a
      // length of 1002 means 1000 samples.
      clips.push_back({at, length - 2, fsd[at + 4]});
    }
  }
  std::vector<uint8_t> fsd;
  std::vector<ClipBlock> clips;
};

TEST_F(SoundFile, NineClipsOfTheRecipesLengthsFitTheBuffer) {
  EXPECT_LE(fsd.size(), 28174u);
  const auto lengths = RecipeLengths();
  ASSERT_EQ(lengths.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(clips[k].samples, lengths.at(k)) << "clip " << k;
    if (k > 0) {
      EXPECT_GT(clips[k].start, clips[k - 1].start);
    }
  }
}

// sox reads each clip as a Creative Voice file and must find the whole clip in it.
TEST_F(SoundFile, SoxReadsEveryClip) {
  const auto dir = std::filesystem::temp_directory_path() / "morvant_sound_test";
  std::filesystem::create_directories(dir);
  const auto lengths = RecipeLengths();
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("clip " + std::to_string(k));
    const auto voc = dir / ("clip" + std::to_string(k) + ".voc");
    const auto raw = dir / ("clip" + std::to_string(k) + ".raw");
    {
      std::ofstream out(voc, std::ios::binary);
      out << "Creative Voice File\x1A";
      // The leading 26 is the header's own size, 20 bytes of text and these 6, where the first
      // block begins.
      const uint8_t header[] = {26, 0, 0x0A, 0x01, 0x29, 0x11};
      out.write(reinterpret_cast<const char*>(header), sizeof header);
      // Copies the 6 bytes ahead of the samples and the terminator after them too: 1000 samples
      // make 1007 bytes.
      out.write(reinterpret_cast<const char*>(&fsd[clips[k].start]),
                static_cast<std::streamsize>(clips[k].samples + 6 + 1));
    }
    const std::string command =
        "sox -V1 '" + voc.string() + "' -t raw -e unsigned -b 8 -c 1 '" + raw.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "sox refused " << voc;
    // One channel of 8 bits makes a byte per sample, so the file size is the sample count.
    EXPECT_EQ(std::filesystem::file_size(raw), lengths.at(k));
  }
  std::filesystem::remove_all(dir);
}

TEST(SoundDrivers, EachDriverFileCarriesItsSignature) {
  for (auto [name, signature] :
       {std::pair{"CTVOICE.DRV", "CT"}, {"PCVOICE.DRV", "PC"}, {"GEVOICE.DRV", "GE"}}) {
    const std::vector<uint8_t> file = ReadDist(name);
    ASSERT_GE(file.size(), 5u) << name;
    EXPECT_LE(file.size(), 18600u) << name;
    EXPECT_EQ(std::string(file.begin() + 3, file.begin() + 5), signature) << name;
  }
}

}  // namespace
