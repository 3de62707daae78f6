// One game on the test backend for the whole process, brought back to its start-up state
// before each input: building a new one every time would cost more than the readers do.
#pragma once
#include <cstring>

#include "support/test_host.h"

namespace morvant::fuzz {

inline morvant::testing::TestGame& FreshTestGame() {
  static morvant::testing::TestGame t;
  Game& g = t.g();
  g.s = SharedState{};
  g.shell = ShellState{};
  g.ops = OperationsState{};
  g.input = InputState{};
  for (auto& buffer : g.dev.pictureBuffer) std::memset(buffer.data(), 0, buffer.size());
  g.dev.sound = SoundState{};
  t.platform.SetMode(platform::kModeText);
  t.platform.SetMode(platform::kModeGraphics);
  t.platform.video.SetIdentityAttributes();
  t.platform.random.Seed(8 * 3600.0);
  t.host.text.clear();
  t.host.pcm.clear();  // the test backend keeps every sample it is given
  return t;
}

// Input left over from the last run must not answer the next one's questions.
inline void DrainKeys(morvant::testing::TestGame& t) {
  while (!t.platform.Inkey().empty()) {
  }
}

inline Game& FreshGame() {
  return FreshTestGame().g();
}

// The launcher's and the title's platform, without a game, in text mode as a program finds
// it.
inline platform::Platform& FreshPlatform(morvant::testing::TestHost*& host) {
  static morvant::testing::TestHost h;
  static platform::Platform p(h);
  p.SetMode(platform::kModeText);
  p.random.Seed(8 * 3600.0);
  h.text.clear();
  host = &h;
  return p;
}

}  // namespace morvant::fuzz
