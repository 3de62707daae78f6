// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.TBL through the whole set-up of an assignment and the view drawn from it, the
// other data files as shipped: what the loader took in must be safe to draw.
#include <cstdlib>
#include <filesystem>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "outcome.h"
#include "game/layout/layout_loader.h"
#include "game/operations/view.h"
#include "game/services/settings.h"

namespace {

constexpr char kSettings[] =
    "PDEVICE=MOUSE\r\nSDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nMAXCARS=8\r\nMSGACK=KEY\r\n"
    "SCRNSCRL=2\r\nCLOCK=ON\r\nSPEED=30\r\nCREW=ABC\r\n";

void InstallShippedFiles() {
  static const bool installed = [] {
    morvant::fuzz::EnterScratchDir();
    for (const char* f : {"MORVANT.MIS", "MORVANT.DAT", "MORVANT.PS1", "MORVANT.PS2", "MORVANT.PS3",
                          "MORVANT.FSD", "PCVOICE.DRV"}) {
      std::filesystem::copy_file(std::filesystem::path(MORVANT_DIST) / f, f,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    morvant::fuzz::WriteInput("MORVANT.INI", reinterpret_cast<const uint8_t*>(kSettings),
                              sizeof kSettings - 1);
    return true;
  }();
  (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallShippedFiles();
  morvant::fuzz::WriteInput("MORVANT.TBL", data, size);
  const auto input = morvant::fuzz::FreshGame();
  morvant::fuzz::FuzzMachine& m = *input;
  morvant::Game& g = *m.game;
  morvant::ReadSettings(g);
  if (g.s.exitCode != 0) std::abort();  // the fixed settings must be good
  morvant::LoadLayout(g);
  if (g.s.exitCode == 0) {
    morvant::MarkView(g);
    morvant::DrawScene(g);
    for (int page = 0; page < 6; ++page) morvant::ScrollPage(g, g.s.dirCodeRight);
  }
  morvant::fuzz::ReportOutcome(m);
  return 0;
}
