// SPDX-License-Identifier: GPL-3.0-or-later
// Makes MORVANT.DAT from the help text and the frame layout, and previews of the frame:
// as the player first sees it, and with sample figures in the places the game fills in.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/assets/dat_file.h"
#include "tools/assets/files.h"
#include "tools/assets/frame_layout.h"

namespace {

// Sample figures at the places the game draws them, to check the labels line up.
void DrawSamples(assets::Canvas& s) {
  auto at = [&](int col, int row, const std::string& text, int fg = 7, int bg = 1) {
    s.Text(8 * (col - 1), row, text, fg, bg);
  };
  at(75, 9, "0400");
  at(75, 23, "0025");
  at(75, 37, "0375");
  at(76, 59, "417");
  at(71, 73, ".....ABC");
  at(71, 94, "07:05 AM");
  at(71, 107, "03-15-27");
  at(78, 123, "4");
  const char* list[] = {"1 BOX     YARD TO FEED MILL     ", "6 TANK    OIL DEALER TO YARD    ",
                        "3 GONDOLA YARD TO SCRAP METALS  ", "4 FLAT    LUMBER YARD TO YARD   "};
  int row = 37;
  for (const char* line : list) {
    at(27, row, std::string(line).substr(0, 30), 0, 7);
    row += 12;
  }
  at(25, 37, "*", 14, 7);
  s.Fill(0, 448, 639, 479, 1);
  const std::string prompt = "ENTER COMMAND";
  s.Text(320 - 8 * static_cast<int>(prompt.size()) / 2, 455, prompt, 7, 1, 1, 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FRAME.txt HELP.txt BAR.bin|- OUT.DAT PREVIEW_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string barPath = argv[3];
    const std::vector<uint8_t> bar =
        barPath == "-" ? std::vector<uint8_t>{} : assets::ReadBytes(barPath);
    assets::Canvas screen = assets::DrawFrameScreen(assets::ReadText(argv[1]), bar);
    const std::vector<std::string> help = assets::ReadHelpLines(assets::ReadText(argv[2]));
    assets::WriteBytes(argv[4], assets::BuildDat(help, assets::CutFrame(screen)));
    const std::string dir = argv[5];
    screen.Fill(0, 448, 639, 479, 1);  // the message bar, as the game paints it
    assets::WritePng(dir + "/frame.png", screen, assets::GamePalette());
    DrawSamples(screen);
    assets::WritePng(dir + "/frame_sample.png", screen, assets::GamePalette());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MORVANT.DAT: %s\n", e.what());
    return 1;
  }
  return 0;
}
