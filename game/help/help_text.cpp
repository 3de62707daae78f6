// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help/help_text.h"

#include <algorithm>

#include "game/numbers.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

// Finds the help lines in the file's bytes and keeps the reader's place in them. Press only
// decides where the next page starts; NextPage then hands out the lines and moves on, so the two
// are called in turn.
bool IsExtended(const std::string& key, uint8_t scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan;
}

}  // namespace

std::optional<HelpText> ReadHelpText(std::vector<uint8_t> file) {
  if (file.size() < static_cast<size_t>(kHelpRecordBytes)) return std::nullopt;
  const auto frameAt = static_cast<int16_t>(file[0] | file[1] << 8);
  HelpText help;
  // A frame at byte 3636 gives 3636 / 36 - 1 = 100 lines, and the file must then hold 101 records.
  help.lineCount = static_cast<int>(RoundHalfEven(frameAt / double(kHelpRecordBytes) - 1));
  const size_t needed =
      static_cast<size_t>(kHelpRecordBytes) * (std::max(help.lineCount, 0) + 1);
  if (file.size() < needed) return std::nullopt;
  help.file = std::move(file);
  return help;
}

HelpPages::Page HelpPages::NextPage(const HelpText& help) {
  if (toTop) nextLine = 1;
  toTop = false;
  pageFirstLine = nextLine;
  Page page{};
  for (const uint8_t*& place : page) {
    if (nextLine <= lineCount) place = help.Line(nextLine++);
  }
  return page;
}

HelpPages::Turn HelpPages::Press(const std::string& key) {
  namespace k = platform::key;
  if (key.size() == 1 && key[0] == static_cast<char>(k::kEsc)) return Turn::Leave;
  if (IsExtended(key, k::kPgUp)) {
    // Counted from the page on show, since nextLine already stands past it.
    nextLine = std::max(pageFirstLine - kHelpLinesPerPage, 1);
  } else if (IsExtended(key, k::kPgDn)) {
    if (nextLine > lineCount) return Turn::Nothing;  // the page on show reaches the end
    nextLine = std::min(pageFirstLine + kHelpLinesPerPage, lineCount);
  } else if (IsExtended(key, k::kHome)) {
    toTop = true;
  } else if (IsExtended(key, k::kEnd)) {
    // The last page is a full one where possible: of 50 lines it shows 29..50.
    nextLine = std::max(lineCount - (kHelpLinesPerPage - 1), 1);
  } else {
    return Turn::Nothing;
  }
  return Turn::NewPage;
}

}  // namespace morvant
