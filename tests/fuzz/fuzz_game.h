// SPDX-License-Identifier: GPL-3.0-or-later
// One backend, platform and game for the whole process, brought back before each input to
// the state a new one has: building them anew every time would cost more than the readers
// do (the platform's frame and display copies alone are 1.4 MB). The reset must be
// complete, or an input would behave differently alone than after others and a crash
// could not be reproduced; check_reset.sh checks that it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/game.h"
#include "platform/platform.h"
#include "support/test_host.h"

namespace morvant::fuzz {

// The unit tests' backend without its copies of every frame and every sample, which the
// fuzzers never look at. When digests are asked for (outcome.h), what it is given goes
// into one instead.
class FuzzHost : public testing::TestHost {
 public:
  // Without digests the rows are not even painted: nothing would look at them.
  void ShowRows(int first, int count, const RowPainter& paint) override;
  void Present(const uint32_t* pixels) override;
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override;
  uint64_t shown = 0;  // a digest of the frames and samples, only when digests are on
};

struct FuzzMachine {
  std::optional<FuzzHost> host{std::in_place};
  platform::Platform platform{*host};
  std::optional<Game> game;
};

// The process's machine for one input, taken fresh: a new backend (time 0, nothing
// queued), the platform as constructed (no mouse driver, no clock event, default
// generator, console at home) and then in `mode`; in the graphics mode the attributes
// show each colour as its own DAC entry, as the unit tests' game has it. The game, when
// asked for, is new. When the input ends the machine is reset at once rather than when
// the next one takes it, so that each input frees what it took: libFuzzer runs an input
// a second time, to look for a leak, whenever it ends with more taken than freed.
class MachineForInput {
 public:
  MachineForInput(int mode, bool withGame);
  ~MachineForInput();
  MachineForInput(const MachineForInput&) = delete;
  MachineForInput& operator=(const MachineForInput&) = delete;
  FuzzMachine& operator*() const { return machine_; }
  FuzzMachine* operator->() const { return &machine_; }

 private:
  FuzzMachine& machine_;
};

// A fresh machine with a game, in the graphics mode as after start-up.
inline MachineForInput FreshGame() {
  return MachineForInput(platform::kModeGraphics, true);
}

// The launcher's and the title's platform, without a game, in the text mode as a program
// finds it.
inline MachineForInput FreshPlatform() {
  return MachineForInput(platform::kModeText, false);
}

}  // namespace morvant::fuzz
