// SPDX-License-Identifier: GPL-3.0-or-later
// The clock a recording gives: exactly the waits asked for, a recorded jump when the
// host falls far behind, the sound's waits as they took; and the same clock on replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/platform.h"
#include "platform/record/recording_host.h"
#include "platform/record/replay_host.h"
#include "support/test_host.h"

namespace platform::record {
namespace {

// Its third sleep takes a second and a half longer than asked, as a stalled machine's would.
class StallingHost : public morvant::testing::TestHost {
 public:
  void Sleep(double seconds) override { TestHost::Sleep(seconds + (++sleeps_ == 3 ? 1.5 : 0)); }
  bool WaitPcm(double seconds) override {
    TestHost::Sleep(0.25);
    return true;
  }

 private:
  int sleeps_ = 0;
};

// Pauses, a sound wait and idle reads, noting the time after each.
std::vector<double> Clocks(Platform& p) {
  std::vector<double> clocks;
  for (int i = 0; i < 5; ++i) {
    p.PauseSeconds(0.1);
    clocks.push_back(p.Now());
    p.Inkey();
    clocks.push_back(p.TimeOfDay());
  }
  clocks.push_back(p.host().WaitPcm(1) ? 1 : 0);
  clocks.push_back(p.Now());
  return clocks;
}

TEST(RecordingClock, AStallIsAJumpAndTheReplayKeepsEveryReading) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  StallingHost live;
  std::vector<double> recorded;
  {
    RecordingHost recorder(live, file, Header{"TEST", "b", 0, {}, true, {}});
    Platform p(recorder);
    recorder.Attach(p);
    recorded = Clocks(p);
    recorder.Finish();
  }
  std::fclose(file);
  const std::string text(buffer, size);
  std::free(buffer);
  // The second and the 0.25 s of the sound wait are answers; the rest is as asked.
  EXPECT_NE(text.find(" j 1"), std::string::npos) << text;
  EXPECT_NE(text.find(" w 1 250000\n"), std::string::npos) << text;
  // The clock after each pause: 0.1 + an idle wait + a time read apart, but for the stall.
  EXPECT_NEAR(recorded[2] - recorded[0], 0.105 + 1.5, 1e-3);
  EXPECT_NEAR(recorded[4] - recorded[2], 0.1 + kIdleWaitSeconds + kTimeReadSeconds, 1e-9);

  std::istringstream in(text);
  morvant::testing::TestHost calm;
  RecordingReader reader(in);
  ReplayHost replay(calm, reader, ReplayOptions{});
  Platform p(replay);
  replay.Attach(p);
  EXPECT_EQ(Clocks(p), recorded);
  EXPECT_FALSE(replay.takenOver());
}

// The program waits for a key while the machine stops: one of its idle waits takes
// `stall` seconds longer (a process stopped, a laptop shut), and its sound wait
// `soundWait` seconds.
class StoppedHost : public morvant::testing::TestHost {
 public:
  StoppedHost(double stall, double soundWait) : stall_(stall), soundWait_(soundWait) {}
  void Idle(double seconds) override { TestHost::Idle(seconds + (++idles_ == 40 ? stall_ : 0)); }
  bool WaitPcm(double) override {
    TestHost::Sleep(soundWait_);
    return false;
  }

 private:
  double stall_, soundWait_;
  int idles_ = 0;
};

// Reads for a while, waits for a sound, reads again.
void Waiting(Platform& p) {
  for (int i = 0; i < 100; ++i) p.Inkey();
  p.host().WaitPcm(1);
  for (int i = 0; i < 100; ++i) p.Inkey();
}

std::string Record(double stall, double soundWait) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  StoppedHost live(stall, soundWait);
  {
    RecordingHost recorder(live, file, Header{"TEST", "b", 0, {}, true, {}});
    Platform p(recorder);
    recorder.Attach(p);
    Waiting(p);
    recorder.Finish();
  }
  std::fclose(file);
  const std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(RecordingClock, AStallWhileTheProgramWaitsReplays) {
  const std::string text = Record(2, 0);
  // The jump is the first line of its idle point (N.0): no check was due there.
  const size_t jump = text.find(" j 2");
  ASSERT_NE(jump, std::string::npos) << text;
  const size_t line = text.rfind('\n', jump) + 1;
  EXPECT_EQ(text.substr(line, 2) == "0.", false) << text.substr(line, jump - line);
  std::istringstream in(text);
  RecordingReader reader(in);
  morvant::testing::TestHost calm;
  ReplayHost replay(calm, reader, ReplayOptions{});
  Platform p(replay);
  replay.Attach(p);
  EXPECT_NO_THROW(Waiting(p));
  EXPECT_FALSE(replay.takenOver());
}

TEST(RecordingClock, APacedReplayJumpsWhereTheRecordingJumpedAndACloseEndsItsWaits) {
  // A laptop shut for an hour while the program waited for a key: at the recorded pace
  // the replay passes the hour at once.
  {
    std::istringstream in(Record(3600, 0));
    RecordingReader reader(in);
    morvant::testing::TestHost player;
    ReplayHost replay(player, reader, ReplayOptions{std::nullopt, 1});
    Platform p(replay);
    replay.Attach(p);
    Waiting(p);
    EXPECT_FALSE(replay.takenOver());
    EXPECT_LT(player.Now(), 60) << "the recorded jump was waited for";
  }
  // A sound wait of an hour, and the player closes the window ten seconds into it: the
  // wait ends within a step of the close, and the player has the program.
  std::istringstream in(Record(0, 3600));
  RecordingReader reader(in);
  morvant::testing::TestHost player;
  player.ArriveAt(10);
  player.Quit();
  ReplayHost replay(player, reader, ReplayOptions{std::nullopt, 1});
  Platform p(replay);
  replay.Attach(p);
  for (int i = 0; i < 100; ++i) p.Inkey();
  p.host().WaitPcm(1);
  EXPECT_TRUE(replay.takenOver());
  EXPECT_LT(player.Now(), 11);
}

}  // namespace
}  // namespace platform::record
