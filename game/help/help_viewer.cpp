// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help/help_viewer.h"

#include <string>

#include "game/devices/text.h"
#include "game/game.h"
#include "game/help/help_text.h"

namespace morvant {
namespace {

// Shows the help text page by page until Esc. The screen area is cleared before the file is read,
// so a missing or short file leaves it empty and returns at once.
constexpr const char* kHelpFile = "MORVANT.DAT";
constexpr int kFirstRow = 12;
constexpr int kLeftColumn = 2, kRightColumn = 42;
constexpr int kTextFg = 15, kTextBg = 0;
constexpr const char* kPrompt =
    "            PGUP, PGDN, HOME AND END TO SCROLL TEXT, <ESC> TO END             ";

void DrawPrompt(Game& g) {
  // DrawText stops at the character 0 added here.
  g.s.msgText = std::string(kPrompt) + '\0';
  DrawText(g, g.s.msgText, 1, 455, 7, 1, 1);
}

// Records have no end mark, so `record` must point at 36 readable bytes.
void PrintRecord(Game& g, int row, int column, const uint8_t* record) {
  for (int i = 0; i < kHelpRecordBytes; ++i) {
    g.p.graphics.DrawChar(row, column + i, record[i], kTextFg, kTextBg);
  }
}

// Every place of the page is printed, with blanks past the last line, so nothing of the
// page before stays behind.
void ShowPage(Game& g, const HelpPages::Page& page) {
  static const std::string blank(kHelpRecordBytes, ' ');
  for (int place = 0; place < kHelpLinesPerPage; ++place) {
    // The left column fills first: place 13 is printed at row 12 + 2 = 14, column 42.
    const int row = kFirstRow + place % kHelpLinesPerColumn;
    const int column = place < kHelpLinesPerColumn ? kLeftColumn : kRightColumn;
    const uint8_t* record = page[place];
    PrintRecord(g, row, column, record ? record : reinterpret_cast<const uint8_t*>(blank.data()));
  }
}

// Waits for a key that changes the page; false for Esc.
bool TurnPage(Game& g, HelpPages& pages) {
  for (;;) {
    std::string key;
    while (key.empty()) key = g.p.Inkey();
    const HelpPages::Turn turn = pages.Press(key);
    // A key that changes nothing keeps the loop waiting, and the page is not printed again.
    if (turn != HelpPages::Turn::Nothing) return turn == HelpPages::Turn::NewPage;
  }
}

}  // namespace

void ShowHelpText(Game& g) {
  g.p.graphics.FilledBox(110, 164, 500, 168, 1);
  g.p.graphics.FilledBox(0, 168, 639, 367, 0);
  auto file = g.p.files.Read(kHelpFile);
  if (!file) return;
  const std::optional<HelpText> help = ReadHelpText(std::move(*file));
  if (!help) return;
  HelpPages pages(help->lineCount);
  do {
    // Must come before NextPage, which clears toTop. The prompt is thus drawn for the first page
    // and again after Home, but not on other turns.
    if (pages.toTop) DrawPrompt(g);
    ShowPage(g, pages.NextPage(*help));
  } while (TurnPage(g, pages));
}

}  // namespace morvant
