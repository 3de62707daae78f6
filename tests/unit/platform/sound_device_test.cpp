// SPDX-License-Identifier: GPL-3.0-or-later
// The native sound driver: Creative Voice data, the busy word, the function table.
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/headless/headless_host.h"
#include "support/test_host.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// A block: type, 24-bit length, body.
Bytes Block(uint8_t type, const Bytes& body) {
  // The length goes low byte first and leaves out the four header bytes: 8000 samples with their
  // two leading bytes make 8002, written 0x42, 0x1F, 0.
  Bytes b = {type, static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8),
             static_cast<uint8_t>(body.size() >> 16)};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
// Sound data at 8000 Hz (time constant 131), 8-bit unsigned.
Bytes SoundData(size_t count, uint8_t value, uint8_t pack = 0) {
  // The rate is 1000000 / (256 - 131) = 8000. A pack of 0 means plain samples; the decode cases
  // use 1 for data to be passed over.
  Bytes body = {131, pack};
  body.insert(body.end(), count, value);
  return Block(1, body);
}
// Adds no terminator of its own, so a case without kEnd is an unfinished clip.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// The terminator is its type byte alone, with no length after it.
const Bytes kEnd = {0};

struct DecodeCase {
  const char* what;
  Bytes data;
  // The value DecodeVoiceData returns: whether it reached a terminator. False does not mean no
  // segments, as the case without a terminator still gives its 80-hundredths of a clip's first
  // block.
  bool complete;
  std::vector<std::pair<int, size_t>> segments;  // rate, samples
};

TEST(DecodeVoiceData, PlaysDataContinuationAndSilenceUpToTheTerminator) {
  // A continuation keeps the rate of the block before it but makes a segment of its own. Silence
  // stores its length less one, so 99 gives 100 samples. A block that claims 200 bytes with four
  // present gives no segment at all, not a short one.
  const std::vector<DecodeCase> cases = {
      {"one block", Cat({SoundData(80, 0x90), kEnd}), true, {{8000, 80}}},
      {"continued",
       Cat({SoundData(10, 1), Block(2, Bytes(5, 2)), kEnd}),
       true,
       {{8000, 10}, {8000, 5}}},
      // 100 samples of silence at 10 kHz (time constant 156).
      {"silence", Cat({Block(3, {99, 0, 156}), kEnd}), true, {{10000, 100}}},
      {"text and marker passed over",
       Cat({Block(5, {'H', 'I', 0}), Block(4, {1, 0}), SoundData(3, 1), kEnd}),
       true,
       {{8000, 3}}},
      {"packed data passed over, and its continuation",
       Cat({SoundData(4, 1, 1), Block(2, Bytes(4, 1)), kEnd}),
       true,
       {}},
      {"nothing after the terminator", Cat({kEnd, SoundData(4, 1)}), true, {}},
      {"no terminator", SoundData(8, 1), false, {{8000, 8}}},
      {"block longer than the data", Bytes{1, 200, 0, 0, 131, 0, 1, 2}, false, {}},
      {"header cut short", Bytes{1, 4}, false, {}},
      {"empty", Bytes{}, false, {}},
  };
  for (const DecodeCase& c : cases) {
    std::vector<PcmSegment> out;
    EXPECT_EQ(DecodeVoiceData(c.data, out), c.complete) << c.what;
    std::vector<std::pair<int, size_t>> got;
    for (const PcmSegment& s : out) got.push_back({s.rate, s.samples.size()});
    EXPECT_EQ(got, c.segments) << c.what;
  }
}

TEST(DecodeVoiceData, KeepsTheSamplesAsTheyAre) {
  const Bytes data = Cat({Block(1, {131, 0, 0x00, 0x7F, 0xFF}), kEnd});
  std::vector<PcmSegment> out;
  ASSERT_TRUE(DecodeVoiceData(data, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].samples, (Bytes{0x00, 0x7F, 0xFF}));
}

class NativeDriver : public ::testing::Test {
 protected:
  // The clip is often a temporary that is gone once this returns, so a clip that plays on cannot
  // lean on the caller's bytes.
  uint16_t Play(const Bytes& clip) {
    DriverCall call;
    call.data = clip;
    return device.Call(kDriverPlay, call);
  }
  // The driver keeps this address and writes through it in later calls, so the word has to live as
  // long as the device is used.
  void GiveBusyWord() {
    DriverCall call;
    call.busy = &busy;
    device.Call(kDriverBusyWord, call);
  }
  // Declared before the device, which is built on it: members are built in this order and
  // destroyed in reverse.
  morvant::testing::TestHost host;
  SoundDevice device{host};
  // Starts at neither 0 nor 1, so a word the driver cleared can be told from one it never touched.
  int16_t busy = 7;
};

// A card plays on by itself: the call returns at once with the busy word set, and the
// word clears once the clip's time has passed.
TEST_F(NativeDriver, WithABusyWordTheClipPlaysWhileTheCallerWaits) {
  GiveBusyWord();
  EXPECT_EQ(busy, 0);
  ASSERT_EQ(Play(Cat({SoundData(800, 0x80), kEnd})), 0);  // 0.1 s
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(host.Now(), 0);
  device.Service(0.04);
  EXPECT_EQ(busy, 1);
  EXPECT_NEAR(host.Now(), 0.04, 1e-9);
  while (busy != 0) device.Service(0.25);
  // The loop asks for steps of 0.25 s, yet the clock stands at 0.1: Service stops waiting when the
  // clip ends.
  EXPECT_NEAR(host.Now(), 0.1, 1e-9);
  EXPECT_EQ(host.pcm.size(), 800u);
  EXPECT_EQ(host.pcmRate, 8000);
}

// The speaker's set-up gives no busy word: the call lasts as long as the clip.
TEST_F(NativeDriver, WithoutABusyWordTheCallLastsAsLongAsTheClip) {
  // 400 samples last 0.05 s, and 199 + 1 = 200 samples of silence at 8000 Hz add 0.025 s.
  ASSERT_EQ(Play(Cat({SoundData(400, 0x80), Block(3, {199, 0, 131}), kEnd})), 0);
  EXPECT_NEAR(host.Now(), 0.075, 1e-9);
  EXPECT_EQ(busy, 7);
}

TEST_F(NativeDriver, ClipWithoutTerminatorIsRefusedAndNothingPlays) {
  GiveBusyWord();
  // The decoder alone would give a segment for this data; the driver refuses the whole clip
  // instead.
  EXPECT_EQ(Play(SoundData(80, 0x80)), kDriverBadClip);
  EXPECT_EQ(Play({}), kDriverBadClip);
  EXPECT_EQ(busy, 0);
  EXPECT_TRUE(host.pcm.empty());
}

TEST_F(NativeDriver, EmptyClipEndsAtOnce) {
  GiveBusyWord();
  // A lone terminator is a complete clip with no segments, unlike the empty data refused above.
  EXPECT_EQ(Play(kEnd), 0);
  EXPECT_EQ(busy, 0);
}

TEST_F(NativeDriver, StopSilencesTheClipAndClearsTheBusyWord) {
  GiveBusyWord();
  // One second of sound, and no Service call before the stop, so the clip is still under way.
  Play(Cat({SoundData(8000, 0x80), kEnd}));
  ASSERT_EQ(busy, 1);
  EXPECT_EQ(device.Call(kDriverStop, {}), 0);
  EXPECT_EQ(busy, 0);
  EXPECT_FALSE(host.audio.Playing(host.Now()));
}

TEST_F(NativeDriver, KeepsTheCardParametersItIsGiven) {
  const std::vector<std::pair<int, uint16_t>> calls = {
      {kDriverBasePort, 0x220}, {kDriverInterrupt, 5}, {kDriverDmaChannel, 1}};
  for (auto [function, ax] : calls) {
    DriverCall call;
    call.ax = ax;
    EXPECT_EQ(device.Call(function, call), 0);
  }
  const char text[] = "A240 I7 D3";  // with its byte 0
  DriverCall call;
  call.data = std::span(reinterpret_cast<const uint8_t*>(text), sizeof text);
  EXPECT_EQ(device.Call(kDriverParameters, call), 0);
  EXPECT_EQ(device.Call(kDriverInitialise, {}), 0);
  // The text names other values, 240, 7 and 3, but is only kept as text: the numbers given one by
  // one stand.
  EXPECT_EQ(device.basePort(), 0x220);
  EXPECT_EQ(device.interruptLine(), 5);
  EXPECT_EQ(device.dmaChannel(), 1);
  EXPECT_EQ(device.parameters(), "A240 I7 D3");
}

TEST(LoadSoundDriver, KnowsTheThreeSignaturesAtBytesThreeAndFour) {
  morvant::testing::TestHost host;
  Platform platform(host);
  // Offsets count from 0. The first three bytes are free, as xyzGE shows; CTDRV has its letters in
  // the wrong place, and DRVC ends before offset 4.
  const std::vector<std::pair<std::string, bool>> files = {{"DRVCT", true},  {"DRVPC rest", true},
                                                           {"xyzGE", true},  {"DRVXX", false},
                                                           {"CTDRV", false}, {"DRVC", false}};
  for (const auto& [text, known] : files) {
    const Bytes image(text.begin(), text.end());
    EXPECT_EQ(LoadSoundDriver(platform, image) != nullptr, known) << text;
  }
}

// In the headless runner a sound takes the virtual time of its clips, while the program
// waits for it, and clips handed over together play one after the other.
TEST(HeadlessSound, ClipsTakeTheirVirtualTime) {
  std::ostringstream out, err;
  headless::HeadlessHost host({}, out, err);
  SoundDevice device(host);
  int16_t busy = 0;
  DriverCall give;
  give.busy = &busy;
  device.Call(kDriverBusyWord, give);
  const Bytes clip = Cat({SoundData(4000, 0x80), kEnd});  // 0.5 s
  DriverCall play;
  play.data = clip;
  device.Call(kDriverPlay, play);
  // Handed over while the first clip is still busy, so it must queue rather than replace it: 0.5 s
  // + 0.5 s = 1 s.
  device.Call(kDriverPlay, play);
  EXPECT_EQ(host.Now(), 0);
  while (busy != 0) device.Service(0.25);
  EXPECT_NEAR(host.Now(), 1.0, 1e-9);
}

}  // namespace
}  // namespace platform
