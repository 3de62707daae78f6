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
  void Sleep(double seconds) override {
    TestHost::Sleep(seconds + (++sleeps_ == 3 ? 1.5 : 0));
  }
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
  ReplayHost replay(calm, ParseRecording(in), ReplayOptions{});
  Platform p(replay);
  replay.Attach(p);
  EXPECT_EQ(Clocks(p), recorded);
  EXPECT_FALSE(replay.takenOver());
}

}  // namespace
}  // namespace platform::record
