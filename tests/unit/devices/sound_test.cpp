// SPDX-License-Identifier: GPL-3.0-or-later
// The sound routine: its own settings, the clips file, the driver file and its set-up,
// every request and status, and the time a sound takes.
#include "game/devices/sound.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/services/settings.h"
#include "support/scratch_game.h"

namespace morvant {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::DriverCall;

// Clip k holds 80 x (k + 1) samples at 8000 Hz: (k + 1) x 10 ms.
Bytes ClipsFile() {
  Bytes header, data;
  for (int k = 0; k < 9; ++k) {
    // Offsets are taken before the block is added and count from the end of the 18-byte header.
    // Clip 0 takes 6 + 80 + 1 = 87 bytes, so clip 1 is at offset 87 and clip 2 at 254.
    header.push_back(static_cast<uint8_t>(data.size()));
    header.push_back(static_cast<uint8_t>(data.size() >> 8));
    // The block's length also counts the two bytes between it and the samples, hence the 2.
    const size_t samples = 80 * (k + 1), length = samples + 2;
    const Bytes block = {1, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0, 131,
                         0};
    data.insert(data.end(), block.begin(), block.end());
    data.insert(data.end(), samples, static_cast<uint8_t>(0x80 + k));
    data.push_back(0);
  }
  header.insert(header.end(), data.begin(), data.end());
  return header;
}

// The signature sits at bytes 3 and 4, after "DRV", and the rest is filler up to the wanted size.
std::string Driver(const char* signature, size_t size = 64) {
  std::string file = std::string("DRV") + signature;
  file.resize(size, 'x');
  return file;
}

// One call a driver received.
struct DriverUse {
  int function;
  uint16_t ax;
  std::string text;  // function 28: the text up to its byte 0
  int clip = -1;     // function 6: which clip, told by where its data starts
  bool operator==(const DriverUse&) const = default;
};
// GoogleTest prints through this when two logs differ; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const DriverUse& c) {
  return os << "{" << c.function << " ax=" << c.ax << " " << c.text << " clip " << c.clip << "}";
}

// A driver that writes down what it is asked and answers as told; its clips end as soon
// as the routine waits on them.
class RecordingDriver : public platform::SoundDriver {
 public:
  RecordingDriver(std::vector<DriverUse>& log, std::map<int, uint16_t> answers,
                  const SoundState& sound)
      : log_(log), answers_(std::move(answers)), sound_(sound) {}
  uint16_t Call(int function, const DriverCall& call) override {
    DriverUse c{function, call.ax, "", -1};
    if (function == platform::kDriverParameters) {
      c.text = reinterpret_cast<const char*>(call.data.data());
      EXPECT_EQ(call.data.back(), 0);
    }
    // The routine hands over the address of its busy word once, and it is kept for the later play
    // calls.
    if (function == platform::kDriverBusyWord) busy_ = call.busy;
    if (function == platform::kDriverPlay) {
      c.clip = ClipAt(call.data.data());
      // Set as a real clip would set it, so that a routine which waits on the word has something
      // to wait for until Service clears it.
      if (busy_) *busy_ = 1;
    }
    log_.push_back(c);
    // A function without a listed answer gets 0, because the map makes a zero entry for an unknown
    // key.
    return answers_[function];
  }
  void Service(double) override {
    if (busy_) *busy_ = 0;
  }

 private:
  // Finds a clip by address: the routine passes a pointer into its own clip buffer, so it is
  // compared with each clip's start, 18 plus the offset in the header. The result is -1 when the
  // pointer is at no clip's start.
  int ClipAt(const uint8_t* at) const {
    const Bytes& b = sound_.soundBuffer;
    for (int k = 0; k < 9; ++k) {
      if (at == b.data() + 18 + (b[2 * k] | b[2 * k + 1] << 8)) return k;
    }
    return -1;
  }
  // A reference to the fixture's list, so the log can still be read after the routine has replaced
  // or dropped the driver.
  std::vector<DriverUse>& log_;
  std::map<int, uint16_t> answers_;
  const SoundState& sound_;
  int16_t* busy_ = nullptr;
};

class Sound : public testkit::ScratchGame {
 protected:
  // A set-up whose sound starts: the given device, its driver file, the clips.
  void Install(const std::string& device, const std::string& more = "SPEED=30\r\n") {
    WriteFile("MORVANT.INI", "SDEVICE=" + device + "\r\nSDRVPATH=SND.DRV\r\n" + more);
    const char code = device.empty() ? ' ' : device[0];
    // The signature has to suit the device or the start fails: "PC" for a blank, 0 or 1, "GE" for
    // 5, and "CT" for the rest, "SB" among them.
    WriteFile("SND.DRV", Driver(code < '2' ? "PC" : code == '5' ? "GE" : "CT"));
    const Bytes clips = ClipsFile();
    WriteFile("MORVANT.FSD", std::string(clips.begin(), clips.end()));
  }
  // Calls go to a recording driver from here on.
  void Record(std::map<int, uint16_t> answers = {}) {
    // A start is what loads a driver, so Record has to come before Request(0). Each start builds a
    // new driver, but all of them write to the same list.
    g.dev.sound.loadDriver = [this, answers](platform::Platform&, std::span<const uint8_t>) {
      return std::make_unique<RecordingDriver>(calls, answers, g.dev.sound);
    };
  }
  // The routine writes the status over the request it was given; this hands it back as a result.
  int16_t Request(int16_t r) {
    SoundRequest(g, r);
    return r;
  }
  std::vector<int> ClipsPlayed() const {
    std::vector<int> clips;
    for (const DriverUse& c : calls) {
      if (c.function == platform::kDriverPlay) clips.push_back(c.clip);
    }
    return clips;
  }
  std::vector<DriverUse> calls;
};

struct SetUpCase {
  std::string device, parameters;
  std::vector<DriverUse> calls;
};

TEST_F(Sound, EachDeviceSetsItsDriverUpInOrder) {
  const std::vector<SetUpCase> cases = {
      {"3", "A220 I5 D1", {{1, 0x220, ""}, {2, 5, ""}, {19, 1, ""}, {3, 0, ""}, {5, 0, ""}}},
      {"3", "A220 I10 D1", {{1, 0x220, ""}, {2, 16, ""}, {19, 1, ""}, {3, 0, ""}, {5, 0, ""}}},
      {"SB", "D3 I7 A240", {{1, 0x240, ""}, {2, 7, ""}, {19, 3, ""}, {3, 0, ""}, {5, 0, ""}}},
      {"2", "A330 I2", {{1, 0x330, ""}, {2, 2, ""}, {3, 0, ""}, {5, 0, ""}}},
      {"4", "A220 I5 D1 H5", {{28, 0, "A220 I5 D1 H5"}, {3, 0, ""}, {5, 0, ""}}},
      {"5", "", {{3, 0, ""}, {5, 0, ""}}},
      {"1", "", {}},
      {"0", "", {}},
      {" NONE", "", {}},
      {"", "", {}},
  };
  for (const SetUpCase& c : cases) {
    // The log gathers over all starts, so it is emptied for each case.
    calls.clear();
    Install(c.device, "SPEED=30\r\nSBPARMS=" + c.parameters + "\r\n");
    Record();
    EXPECT_EQ(Request(0), 0) << c.device;
    EXPECT_EQ(calls, c.calls) << c.device << " " << c.parameters;
  }
}

struct StatusCase {
  const char* what;
  std::string settings;
  int16_t status;
};

TEST_F(Sound, StartFailuresGiveTheirStatus) {
  const std::string device = "SDEVICE=3\r\nSDRVPATH=SND.DRV\r\n";
  // The driver key (18 bytes with its line end) and a filler line before the device key.
  const std::string driverFirst = "SDRVPATH=SND.DRV\r\n";
  // 18 + 234 + 2 puts the device key at byte 254, and one more filler character puts it at 255.
  // The first key is found, which shows in 104, because the "CT" driver does not suit device 5.
  // The second counts as absent and gives 102.
  const std::string at254 = driverFirst + std::string(234, '#') + "\r\nSDEVICE=5\r\n";
  const std::string at255 = driverFirst + std::string(235, '#') + "\r\nSDEVICE=5\r\n";
  const std::vector<StatusCase> cases = {
      {"no device key", "SDRVPATH=SND.DRV\r\nSBPARMS=A220 I5 D1\r\n", 102},
      {"no driver key", "SDEVICE=3\r\nSBPARMS=A220 I5 D1\r\n", 102},
      {"no card parameters", device, 102},
      {"no I", device + "SBPARMS=A220 D1\r\n", 102},
      {"no A", device + "SBPARMS=I5 D1\r\n", 102},
      {"no D", device + "SBPARMS=A220 I5\r\n", 102},
      {"letter beyond 21 characters", device + "SBPARMS=A220 I5 H5 P330 T6 X9 D1\r\n", 102},
      {"lower-case letters", device + "SBPARMS=a220 i5 d1\r\n", 102},
      {"speaker without speed", "SDEVICE=1\r\nSDRVPATH=SND.DRV\r\n", 102},
      {"device starting at 254 (a card driver for device 5)", at254, 104},
      {"device starting at 255", at255, 102},
      {"device value of 8", "SDEVICE=3SOUNDB\r\n" + device.substr(11) + "SBPARMS=A220 I5 D1\r\n",
       0},
      {"device value of 9", "SDEVICE=3SOUNDBL\r\n" + device.substr(11) + "SBPARMS=A220 I5 D1\r\n",
       101},
      {"driver name of 32", "SDEVICE=5\r\nSDRVPATH=" + std::string(32, 'D') + "\r\n", 101},
      {"card parameters of 30", device + "SBPARMS=A220 I5 D1" + std::string(20, ' ') + "\r\n", 101},
      {"speed of 6", "SDEVICE=1\r\nSDRVPATH=SND.DRV\r\nSPEED=123456\r\n", 101},
      {"driver of another kind", "SDEVICE=5\r\nSDRVPATH=SND.DRV\r\n", 104},
      {"driver missing", "SDEVICE=3\r\nSDRVPATH=NONE.DRV\r\nSBPARMS=A220 I5 D1\r\n", 104},
      {"driver named with a path", "SDEVICE=3\r\nSDRVPATH=C:\\SND.DRV\r\nSBPARMS=A220 I5 D1\r\n",
       104},
  };
  for (const StatusCase& c : cases) {
    // Puts a good "CT" driver and good clips in place; the next line replaces only the settings,
    // so the status comes from them.
    Install("3");
    WriteFile("MORVANT.INI", c.settings);
    EXPECT_EQ(Request(0), c.status) << c.what;
  }
}

TEST_F(Sound, FilesBeyondTheirBuffersAreRefused) {
  const struct {
    const char* file;
    size_t size;
    int16_t status;
  } cases[] = {
      {"SND.DRV", 18600, 0},       {"SND.DRV", 18601, 104},     {"MORVANT.FSD", 28174, 0},
      {"MORVANT.FSD", 28175, 103}, {"MORVANT.INI", 28175, 101},
  };
  for (const auto& c : cases) {
    // Restores all three files, so that the oversized one of the case before cannot affect this
    // one.
    Install("3", "SBPARMS=A220 I5 D1\r\n");
    std::string content = c.file == std::string("SND.DRV") ? Driver("CT", c.size)
                          : c.file == std::string("MORVANT.INI")
                              ? "SDEVICE=3\r\nSDRVPATH=SND.DRV\r\nSBPARMS=A220 I5 D1\r\n"
                              : std::string(18, '\0');
    // Pads with line ends, which leave the settings readable, so only the size decides. Each
    // buffer is tried at its exact limit and one byte over.
    content.resize(c.size, '\n');
    WriteFile(c.file, content);
    EXPECT_EQ(Request(0), c.status) << c.file << " of " << c.size;
  }
  Install("3", "SBPARMS=A220 I5 D1\r\n");
  std::remove("MORVANT.FSD");
  EXPECT_EQ(Request(0), 103);
  // The clips are still missing here, yet the status changes to 101: the settings are read before
  // the clips.
  std::remove("MORVANT.INI");
  EXPECT_EQ(Request(0), 101);
}

TEST_F(Sound, DriverRefusingItsStartGivesItsStatusAndGoesNoFurther) {
  Install("4", "SBPARMS=A220\r\n");
  Record({{28, 9}});
  EXPECT_EQ(Request(0), 9);
  // The refusal of function 28 ends the start at once; functions 3 and 5 are not called.
  EXPECT_EQ(calls.size(), 1u);
  calls.clear();
  Install("3", "SBPARMS=A220 I5 D1\r\n");
  Record({{3, 2}});
  EXPECT_EQ(Request(0), 2);
  // Function 5 would follow a successful function 3, so a log ending in 3 shows that the start
  // stopped there.
  EXPECT_EQ(calls.back().function, 3);
  // A failed start leaves no sound to play.
  EXPECT_EQ(Request(1), 106);
}

TEST_F(Sound, EachSoundPlaysItsClipsInOrder) {
  // The speed is there only to show that it is not passed on: the calls below must have 0 in ax,
  // not 77.
  Install("3", "SBPARMS=A220 I5 D1\r\nSPEED=77\r\n");
  Record();
  ASSERT_EQ(Request(0), 0);
  // Indexed by sound number, so the entry for 0 is an unused blank.
  const std::vector<std::vector<int>> clips = {{},     {0, 0, 1, 0}, {3}, {6},    {5},
                                               {8, 7}, {7, 3},       {2}, {2, 2}, {1, 1}};
  for (int sound = 1; sound <= 9; ++sound) {
    calls.clear();
    EXPECT_EQ(Request(sound), 0);
    EXPECT_EQ(ClipsPlayed(), clips[sound]) << "sound " << sound;
    EXPECT_EQ(calls.back().ax, 0) << "a card's driver is given no speed";
  }
}

TEST_F(Sound, RequestsCountByTheirLowEightBits) {
  Install("3", "SBPARMS=A220 I5 D1\r\n");
  Record({{9, 4}});
  ASSERT_EQ(Request(0), 0);
  // -1 has the low byte 255 and 267 has 11, so all four lie beyond the last request, 10.
  for (int16_t r : {11, 255, -1, 267}) EXPECT_EQ(Request(r), 105) << r;
  EXPECT_TRUE(ClipsPlayed().empty());
  // 258 has the low byte 2, so it plays sound 2, which is clip 3.
  EXPECT_EQ(Request(256 + 2), 0);
  EXPECT_EQ(ClipsPlayed(), std::vector<int>{3});
  EXPECT_EQ(Request(10), 4) << "stop gives the driver's status";
  EXPECT_EQ(calls.back().function, 9);
}

TEST_F(Sound, StatusOfASoundIsThatOfItsLastClip) {
  Install("1", "SPEED=30\r\n");
  Record({{6, 3}});
  ASSERT_EQ(Request(0), 0);
  EXPECT_EQ(Request(8), 3);
  EXPECT_EQ(Request(10), 0) << "the speaker has nothing to stop";
  // Both clips of sound 8 reached the driver although the first one already answered 3: a failed
  // clip does not cut the sound short.
  EXPECT_EQ(ClipsPlayed().size(), 2u);
}

TEST_F(Sound, SpeakerPassesItsSpeedDigitsFromTheFirstCharacter) {
  // Digits are read up to the first other character, so "30X" gives 30 and a leading blank gives
  // 0. The number is kept in 16 bits: 99999 becomes 34463.
  for (auto [speed, number] :
       {std::pair{"30", 30}, {"30X", 30}, {" 30", 0}, {"", 0}, {"99999", 99999 % 65536}}) {
    calls.clear();
    Install("1", std::string("SPEED=") + speed + "\r\n");
    Record();
    ASSERT_EQ(Request(0), 0) << speed;
    Request(2);
    EXPECT_EQ(calls.back().ax, number) << speed;
  }
}

TEST_F(Sound, DeviceZeroRingsTheBellAfterTheRuleSoundsWhateverTheDriverSaid) {
  test.platform.SetMode(platform::kModeText);
  Install("0");
  Record({{6, 3}});
  ASSERT_EQ(Request(0), 0);
  // The driver answers 3 to each clip, yet these sounds return 0 and ring the bell. Sound 4,
  // below, returns the 3 and rings nothing.
  for (int16_t sound : {5, 6, 7}) {
    test.host.text.clear();
    EXPECT_EQ(Request(sound), 0) << sound;
    EXPECT_EQ(test.host.text, "\a") << sound;
  }
  test.host.text.clear();
  EXPECT_EQ(Request(4), 3);
  EXPECT_EQ(test.host.text, "");
}

TEST_F(Sound, BlankDeviceStartsAndThenStaysSilent) {
  Install(" NONE");
  Record();
  ASSERT_EQ(Request(0), 0);
  for (int16_t r = 1; r <= 10; ++r) EXPECT_EQ(Request(r), 106) << r;
  // The range is checked before the silence, so an unknown request is still told apart from one
  // that merely has nothing to play.
  EXPECT_EQ(Request(11), 105);
  EXPECT_TRUE(calls.empty());
  // 106 means there is no sound to play, which callers must not treat as a failure.
  EXPECT_FALSE(SoundFailed(106));
  EXPECT_TRUE(SoundFailed(1));
}

TEST_F(Sound, NothingPlaysBeforeAStart) {
  EXPECT_EQ(PlaySound(g, 1), 106);
  // A refused sound must not wait either: the clock has not moved.
  EXPECT_EQ(test.host.Now(), 0);
}

// With the platform's own driver a sound lasts exactly as long as its clips, for the card
// (which waits on the busy word) and the speaker (whose calls last the clip) alike.
TEST_F(Sound, SoundTakesTheTimeOfItsClips) {
  for (const char* device : {"3", "1"}) {
    // Record is not called here, so the platform's driver plays the clips and the host's clock
    // shows how long they take.
    Install(device, "SBPARMS=A220 I5 D1\r\nSPEED=30\r\n");
    ASSERT_EQ(Request(0), 0);
    const double start = test.host.Now();
    EXPECT_EQ(PlaySound(g, 1), 0);  // clips 0, 0, 1, 0
    // Clip 0 lasts 10 ms and clip 1 lasts 20 ms, so the sound takes 10 + 10 + 20 + 10 = 50 ms.
    EXPECT_NEAR(test.host.Now() - start, 0.05, 1e-9) << device;
    EXPECT_EQ(g.dev.sound.driverBusy, 0);
  }
  // 0x80 is the sample value that ClipsFile gives clip 0, the first one played.
  EXPECT_EQ(test.host.pcm.front(), 0x80);
  EXPECT_EQ(test.host.pcmRate, 8000);
}

TEST_F(Sound, ClipOffsetBeyondTheBufferIsAFailedClip) {
  Install("3", "SBPARMS=A220 I5 D1\r\n");
  Bytes clips = ClipsFile();
  clips[2 * 3] = 0xFF;  // clip 3 at 18 + 0xFF.. beyond 28,174
  clips[2 * 3 + 1] = 0xFF;
  WriteFile("MORVANT.FSD", std::string(clips.begin(), clips.end()));
  // The start succeeds with the bad offset in the header; it only shows when the clip is played.
  ASSERT_EQ(Request(0), 0);
  EXPECT_EQ(PlaySound(g, 2), platform::kDriverBadClip);
  // Sound 7 uses clip 2, whose offset is intact, so one bad clip leaves the others playable.
  EXPECT_EQ(PlaySound(g, 7), 0);
}

TEST_F(Sound, SettingsEndWithCode14WhenTheSoundCannotStart) {
  const std::string rest =
      "PDEVICE=NONE\r\nMAXCARS=4\r\nMSGACK=KEY\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nCREW=\r\n";
  for (auto [driver, exitCode] : {std::pair{"SND.DRV", 0}, {"NONE.DRV", 14}}) {
    Install("1");
    WriteFile("MORVANT.INI",
              std::string("SDEVICE=1\r\nSDRVPATH=") + driver + "\r\nSPEED=30\r\n" + rest);
    // Reading the settings also starts the sound, so no Request(0) is needed here.
    ReadSettings(g);
    EXPECT_EQ(g.s.exitCode, exitCode) << driver;
  }
  // A blank device is silence, not a failure.
  WriteFile("MORVANT.INI", "SDEVICE=\r\nSDRVPATH=SND.DRV\r\nSPEED=30\r\n" + rest);
  ReadSettings(g);
  // The loop ended with code 14, so this also shows that a new reading does not keep the old code.
  EXPECT_EQ(g.s.exitCode, 0);
  EXPECT_EQ(PlaySound(g, 5), 106);
}

}  // namespace
}  // namespace morvant
