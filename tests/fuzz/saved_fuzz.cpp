// A saved assignment, picked in the file picker and restored by the loader over an
// assignment in play, then drawn; the other data files as shipped.
#include <cstdlib>
#include <filesystem>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/layout/layout_loader.h"
#include "game/operations/view.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"

namespace {

constexpr char kSettings[] =
    "PDEVICE=MOUSE\r\nSDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nMAXCARS=8\r\nMSGACK=KEY\r\n"
    "SCRNSCRL=2\r\nCLOCK=ON\r\nSPEED=30\r\nCREW=ABC\r\n";

// The state after start-up on the shipped files: the assignment the restore replaces.
const morvant::SharedState& InPlay() {
  static const morvant::SharedState state = [] {
    morvant::fuzz::EnterScratchDir();
    for (const char* f : {"MORVANT.TBL", "MORVANT.MIS", "MORVANT.DAT", "MORVANT.PS1", "MORVANT.PS2",
                          "MORVANT.PS3", "MORVANT.FSD", "PCVOICE.DRV"}) {
      std::filesystem::copy_file(std::filesystem::path(MORVANT_DIST) / f, f,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    morvant::fuzz::WriteInput("MORVANT.INI", reinterpret_cast<const uint8_t*>(kSettings),
                              sizeof kSettings - 1);
    morvant::Game& g = morvant::fuzz::FreshGame();
    morvant::ReadSettings(g);
    morvant::LoadLayout(g);
    if (g.s.exitCode != 0) std::abort();
    return g.s;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const morvant::SharedState& inPlay = InPlay();
  morvant::fuzz::WriteInput("ABC.SAV", data, size);
  morvant::testing::TestGame& t = morvant::fuzz::FreshTestGame();
  morvant::Game& g = t.g();
  g.s = inPlay;
  t.host.Key(13);  // the one file listed is chosen; the keys after answer a refusal
  for (int i = 0; i < 4; ++i) t.host.Key(' ');
  morvant::PickSavedFile(g);
  if (g.s.restoreRequested) {
    morvant::LoadLayout(g);
    if (g.s.exitCode == 0) {
      morvant::MarkView(g);
      morvant::DrawScene(g);
    }
  } else if (g.s.exitCode == 0 && g.s.segmentCount != inPlay.segmentCount) {
    std::abort();  // a refused file must leave the assignment in play as it was
  }
  morvant::fuzz::DrainKeys(t);
  return 0;
}
