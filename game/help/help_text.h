// SPDX-License-Identifier: GPL-3.0-or-later
// The help lines of MORVANT.DAT and the viewer's way through them, apart from the screen
// and the keyboard.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvant {

constexpr int kHelpRecordBytes = 36;
constexpr int kHelpLinesPerColumn = 11;
constexpr int kHelpLinesPerPage = 2 * kHelpLinesPerColumn;

// Record 1 gives where the frame picture begins, and the records before it are the lines,
// 36 characters each with no line ends.
struct HelpText {
  std::vector<uint8_t> file;
  int lineCount = 0;
  // Line i (from 1) is record i + 1.
  const uint8_t* Line(int i) const {
    return file.data() + static_cast<size_t>(kHelpRecordBytes) * i;
  }
};

// nullopt when the file is too short for the lines its first record counts; the player
// then simply goes back to the game.
std::optional<HelpText> ReadHelpText(std::vector<uint8_t> file);

// Where the viewer stands in the text.
struct HelpPages {
  enum class Turn { NewPage, Nothing, Leave };
  using Page = std::array<const uint8_t*, kHelpLinesPerPage>;

  explicit HelpPages(int lines) : lineCount(lines) {}
  // The places of the next page, from the next line on (nullptr past the last line, a
  // blank place), and the next line moved on past them.
  Page NextPage(const HelpText& help);
  // What a key does: Esc leaves; PgUp, PgDn, Home and End turn to a new page, except PgDn
  // when the page on show reaches the end; any other key does nothing.
  Turn Press(const std::string& key);

  int lineCount;
  int nextLine = 1;
  int pageFirstLine = 1;
  bool toTop = true;  // the next page is the first, and the prompt is drawn again
};

}  // namespace morvant
