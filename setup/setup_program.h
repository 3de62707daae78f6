// MORVANT.SUP from start to end: read what the settings file holds, ask (on a terminal),
// write the settings file, and end with the code that sends the launcher to the game.
#pragma once
#include <iosfwd>

namespace morvant::setup {

constexpr int kStartGame = 20;   // the launcher shows the title and starts the game
constexpr int kCannotWrite = 5;  // DOS "access denied": the launcher reports missing files

// `interactive`: the input is a terminal, so the questions are asked.
int SetupMain(std::istream& in, std::ostream& out, std::ostream& err, bool interactive);

}  // namespace morvant::setup
