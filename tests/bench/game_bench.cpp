// SPDX-License-Identifier: GPL-3.0-or-later
// What the game costs the machine: one operations pass, one move with its redraw, one
// full-screen present and the set-up of an assignment, on the shipped railway and the
// unit tests' backend (virtual time, so pauses and fades cost no waiting here).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/devices/palette.h"
#include "game/layout/layout_loader.h"
#include "game/operations/movement.h"
#include "game/operations/operations.h"
#include "game/operations/train.h"
#include "game/operations/view.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"
#include "game/shell/clock_tick.h"
#include "tests/unit/support/test_host.h"

namespace morvant {
namespace {

namespace fs = std::filesystem;

// A crew and no acknowledgements: nothing the benchmarks do waits for a key.
constexpr char kSettings[] =
    "IPATH=.\r\nSDEVICE=3\r\nSDRVPATH=CTVOICE.DRV\r\nSBPARMS=A220 I5 D1\r\nSPEED=30\r\n"
    "PDEVICE=MOUSE\r\nMAXCARS=4\r\nMSGACK=NONE\r\nSCRNSCRL=2\r\nCLOCK=ON\r\nCREW=ABC\r\n";

// A scratch copy of the built game directory, the current directory while it lives.
class ScratchDist {
 public:
  ScratchDist() : home_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "morvant-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
    dir_ = pattern;
    fs::copy(MORVANT_DIST, dir_, fs::copy_options::recursive);
    std::ofstream(dir_ / "MORVANT.INI", std::ios::binary) << kSettings;
    fs::current_path(dir_);
  }
  ~ScratchDist() {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

 private:
  fs::path home_, dir_;
};

// The game as it stands on the operating screen after start-up, or why it does not.
struct OperatingGame {
  OperatingGame() {
    Game& g = tg.g();
    PaletteRequest(g, 0);
    g.p.random.Seed(g.p.TimeOfDay());
    ReadSettings(g);
    if (g.s.exitCode == 0) LoadLayout(g);
    if (g.s.exitCode != 0) {
      error = "start-up ended with code " + std::to_string(g.s.exitCode);
      return;
    }
    g.p.RegisterClockEvent([&g] { ClockTick(g); });
    MarkView(g);
    ComputeTrain(g);
    DrawScene(g);
    PaletteRequest(g, 1);
    g.p.EnableClockEvent();
  }
  Game& g() { return tg.g(); }

  ScratchDist dist;
  testing::TestGame tg;
  std::string error;
};

void BM_OperationsPass(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  Game& g = game.g();
  g.s.speedDelay = 0;  // the pass pause is waiting, not work
  const int presents = game.tg.host.presentCount;
  for (auto _ : state) OperationsPass(g);
  if (!g.ops.cmdKey.empty() || g.ops.leave) state.SkipWithError("a pass saw input");
  state.counters["presents/pass"] =
      benchmark::Counter(game.tg.host.presentCount - presents, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OperationsPass);

// The same first move from the starting place every time: the state is put back between
// moves (outside the timing), and the screen is redrawn by each move anyway.
void BM_MoveWithRedraw(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  Game& g = game.g();
  g.s.whistleDue = 0;
  const SharedState shared = g.s;
  const OperationsState ops = g.ops;
  int direction = g.s.dirCodeRight;
  MoveTrain(g, direction);
  if (g.s.vehSegment[kEngine] == shared.vehSegment[kEngine]) {
    g.s = shared;
    g.ops = ops;
    direction = g.s.dirCodeLeft;
    MoveTrain(g, direction);
  }
  if (g.s.vehSegment[kEngine] == shared.vehSegment[kEngine]) {
    return state.SkipWithError("the train cannot leave its starting place");
  }
  const int presents = game.tg.host.presentCount;
  for (auto _ : state) {
    state.PauseTiming();
    g.s = shared;
    g.ops = ops;
    state.ResumeTiming();
    MoveTrain(g, direction);
  }
  state.counters["presents/move"] =
      benchmark::Counter(game.tg.host.presentCount - presents, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveWithRedraw)->Unit(benchmark::kMicrosecond);

// A changed screen shown: the planes and the colours turned into the frame the host gets.
void BM_RenderChangedScreen(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  platform::Platform& p = game.g().p;
  uint8_t& corner = p.video.plane[0][0];
  for (auto _ : state) {
    corner ^= 0x80;
    p.Present();
  }
  state.counters["presents"] = benchmark::Counter(game.tg.host.presentCount);
}
BENCHMARK(BM_RenderChangedScreen)->Unit(benchmark::kMicrosecond);

// Render alone, without the change test and the host's copy.
void BM_Render(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  std::vector<uint32_t> pixels(platform::kScreenWidth * platform::kScreenHeight);
  for (auto _ : state) {
    game.g().p.Render(pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

// A new assignment from the menu: the whole set-up, fades included (their pauses cost no
// time on this backend, their frames do).
void BM_NewAssignment(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  Game& g = game.g();
  const int presents = game.tg.host.presentCount;
  for (auto _ : state) {
    g.s.newRequested = -1;
    LoadLayout(g);
  }
  if (g.s.exitCode != 0) state.SkipWithError("the set-up failed");
  state.counters["presents/set-up"] =
      benchmark::Counter(game.tg.host.presentCount - presents, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NewAssignment)->Unit(benchmark::kMillisecond);

// SAVE from the menu for a crew with no earlier save: the whole file written beside its
// place, synced and renamed. The file is taken away again outside the timing.
void BM_SaveAssignment(benchmark::State& state) {
  OperatingGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  Game& g = game.g();
  for (auto _ : state) {
    SaveAssignment(g);
    state.PauseTiming();
    fs::remove("ABC.SAV");
    state.ResumeTiming();
  }
  if (g.s.exitCode != 0) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveAssignment)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvant

BENCHMARK_MAIN();
