#include "game/help/help_viewer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/devices/text.h"
#include "game/game.h"
#include "game/services/settings.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

constexpr const char* kHelpFile = "MORVANT.DAT";
constexpr int kRecordBytes = 36;
constexpr int kLinesPerColumn = 11;
constexpr int kLinesPerPage = 2 * kLinesPerColumn;
constexpr int kFirstRow = 12;
constexpr int kLeftColumn = 2, kRightColumn = 42;
constexpr int kTextFg = 15, kTextBg = 0;
constexpr const char* kPrompt =
    "            PGUP, PGDN, HOME AND END TO SCROLL TEXT, <ESC> TO END             ";

// The help lines of MORVANT.DAT: record 1 gives where the frame picture begins, and the
// records before it are the lines, 36 characters each with no line ends.
struct HelpText {
  std::vector<uint8_t> file;
  int lineCount = 0;
  // Line i (from 1) is record i + 1.
  const uint8_t* Line(int i) const { return file.data() + static_cast<size_t>(kRecordBytes) * i; }
};

// nullopt when the file is missing, or too short for the lines its first record counts;
// the player then simply goes back to the game.
std::optional<HelpText> ReadHelpText(Game& g) {
  auto file = g.p.files.Read(kHelpFile);
  if (!file || file->size() < static_cast<size_t>(kRecordBytes)) return std::nullopt;
  const auto frameAt = static_cast<int16_t>((*file)[0] | (*file)[1] << 8);
  HelpText help;
  help.lineCount = static_cast<int>(RoundHalfEven(frameAt / double(kRecordBytes) - 1));
  const size_t needed = static_cast<size_t>(kRecordBytes) * (std::max(help.lineCount, 0) + 1);
  if (file->size() < needed) return std::nullopt;
  help.file = std::move(*file);
  return help;
}

void DrawPrompt(Game& g) {
  g.s.msgText = std::string(kPrompt) + '\0';
  DrawText(g, g.s.msgText, 1, 455, 7, 1, 1);
}

void PrintRecord(Game& g, int row, int column, const uint8_t* record) {
  for (int i = 0; i < kRecordBytes; ++i) {
    g.p.graphics.DrawChar(row, column + i, record[i], kTextFg, kTextBg);
  }
}

// Every place of the page is printed, with blanks past the last line, so nothing of the
// page before stays behind. Returns the next line to be shown.
int ShowPage(Game& g, const HelpText& help, int nextLine) {
  static const std::vector<uint8_t> blank(kRecordBytes, ' ');
  for (int place = 0; place < kLinesPerPage; ++place) {
    const int row = kFirstRow + place % kLinesPerColumn;
    const int column = place < kLinesPerColumn ? kLeftColumn : kRightColumn;
    const uint8_t* record = blank.data();
    if (nextLine <= help.lineCount) record = help.Line(nextLine++);
    PrintRecord(g, row, column, record);
  }
  return nextLine;
}

std::string WaitForKey(Game& g) {
  std::string key;
  while (key.empty()) key = g.p.Inkey();
  return key;
}

bool IsExtended(const std::string& key, uint8_t scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan;
}

struct Viewer {
  int helpLineCount = 0;
  int nextLine = 1;
  int pageFirstLine = 1;
  bool toTop = true;
};

// Waits for a key that changes the page; false for Esc.
bool NextPage(Game& g, Viewer& v) {
  namespace key = platform::key;
  for (;;) {
    const std::string k = WaitForKey(g);
    if (k.size() == 1 && k[0] == static_cast<char>(key::kEsc)) return false;
    if (IsExtended(k, key::kPgUp)) {
      v.nextLine = std::max(v.pageFirstLine - kLinesPerPage, 1);
    } else if (IsExtended(k, key::kPgDn)) {
      if (v.nextLine > v.helpLineCount) continue;  // the page on show reaches the end
      v.nextLine = std::min(v.pageFirstLine + kLinesPerPage, v.helpLineCount);
    } else if (IsExtended(k, key::kHome)) {
      v.toTop = true;
    } else if (IsExtended(k, key::kEnd)) {
      v.nextLine = std::max(v.helpLineCount - (kLinesPerPage - 1), 1);
    } else {
      continue;
    }
    return true;
  }
}

}  // namespace

void ShowHelpText(Game& g) {
  g.p.graphics.FilledBox(110, 164, 500, 168, 1);
  g.p.graphics.FilledBox(0, 168, 639, 367, 0);
  const std::optional<HelpText> help = ReadHelpText(g);
  if (!help) return;
  Viewer v;
  v.helpLineCount = help->lineCount;
  do {
    if (v.toTop) {
      v.nextLine = 1;
      DrawPrompt(g);
      v.toTop = false;
    }
    v.pageFirstLine = v.nextLine;
    v.nextLine = ShowPage(g, *help, v.nextLine);
  } while (NextPage(g, v));
}

}  // namespace morvant
