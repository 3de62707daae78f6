// SPDX-License-Identifier: GPL-3.0-or-later
// A saved assignment, read by the loader over an assignment in play (the shipped files,
// set up once); a file it takes is then drawn as the game goes on with it. The file
// picker before it reads no file of the player's and draws the same for any input.
#include <cstdlib>
#include <filesystem>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "game/layout/layout_loader.h"
#include "game/operations/view.h"
#include "game/services/saved_assignments.h"
#include "game/services/settings.h"
#include "outcome.h"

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
    const auto input = morvant::fuzz::FreshGame();
    morvant::Game& g = *input->game;
    morvant::ReadSettings(g);
    morvant::LoadLayout(g);
    if (g.s.exitCode != 0) std::abort();
    g.s.savFileName = "ABC.SAV";  // as the picker leaves it when the one file is chosen
    g.s.restoreRequested = -1;
    return g.s;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const morvant::SharedState& inPlay = InPlay();
  morvant::fuzz::WriteInput("ABC.SAV", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  g.s = inPlay;
  m.host->Key(' ');  // answers a refusal
  morvant::ReadSavedFile(g);
  if (g.s.exitCode == 0 && g.s.restoreRequested) {  // a refusal clears the request
    morvant::MarkView(g);
    morvant::DrawScene(g);
  } else if (g.s.exitCode == 0 && g.s.segmentCount != inPlay.segmentCount) {
    std::abort();  // a refused file must leave the assignment in play as it was
  }
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
