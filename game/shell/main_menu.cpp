// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shell/main_menu.h"

#include <cctype>
#include <string>

#include "game/devices/message_line.h"
#include "game/devices/pointer.h"
#include "game/game.h"

namespace morvant {
namespace {

struct Entry {
  char key;
  const char* text;
  int row;
  // Text column of the key letter within the text, which starts at column 22: the N of START NEW
  // is its seventh character, so 22 + 6 = 28.
  int highlightColumn;
};

// Dispatch's Choice values are these positions plus one, so the order must match them, and the
// rows must keep the 20-pixel step of DrawButtons and PointerChoice.
constexpr Entry kEntries[9] = {
    {'N', "START NEW MORVANT ASSIGNMENT", 188, 28},
    {'C', "CONTINUE RUNNING SAME ASSIGNMENT", 208, 22},
    {'A', "RESTART SAME ASSIGNMENT", 228, 31},
    {'S', "SAVE THIS ASSIGNMENT FOR LATER", 248, 22},
    {'R', "RESTORE PREVIOUSLY SAVED ASSIGNMENT", 268, 22},
    {'O', "CHANGE PROGRAM RUN OPTIONS", 288, 41},
    {'W', "CHANGE CREWS", 308, 32},
    {'H', "DISPLAY HELP", 328, 30},
    {'Q', "QUIT MORVANT AND RETURN TO DOS", 348, 22},
};

void DrawAt(Game& g, const std::string& text, int column, int row, int fg, int bg) {
  ShowTextAt(g, text + '\0', column, row, fg, bg);
}

void DrawButtons(Game& g) {
  platform::Graphics& gr = g.p.graphics;
  // The button column's pixel origin is borrowed in textX/textY while drawing.
  g.s.textX = 131;
  g.s.textY = 184;
  for (int i = 0; i < 9; ++i) {
    const int x = g.s.textX;
    const int y = g.s.textY + 20 * i;
    gr.FilledBox(x, y, x + 18, y + 17, 12);
    gr.FilledBox(x + 1, y + 1, x + 16, y + 16, 11);
    gr.Line(x + 1, y + 1, x + 16, y + 1, 15);
    gr.Line(x + 1, y + 1, x + 1, y + 16, 15);
  }
}

void DrawMenu(Game& g) {
  platform::Graphics& gr = g.p.graphics;
  g.p.DisableClockEvent();
  HidePointer(g);
  gr.FilledBox(0, 168, 639, 367, 1);
  gr.Box(110, 164, 500, 367, 0);
  // The fill is bounded by colour 0, so the outline must be closed first and the texts in that
  // colour come later.
  gr.FloodFill(320, 240, 7, 0);
  DrawButtons(g);
  DrawAt(g, "KEY           MENU SELECTIONS              ", 17, 168, 0, 7);
  gr.Line(110, 180, 500, 180, 0);
  for (const Entry& e : kEntries) {
    const std::string letter(1, e.key);
    DrawAt(g, e.text, 22, e.row, 0, 7);
    DrawAt(g, letter, 18, e.row, 14, 11);
    DrawAt(g, letter, e.highlightColumn, e.row, 14, 7);
  }
  g.s.msgText = "SELECT MENU OPTION USING HIGH-LIGHTED KEY OR CLICKING ON CORRESPONDING BUTTON";
  ShowMessage(g, kMessageInformation);
  ShowPointer(g);
  g.p.DisableClockEvent();  // the message line switched it on again
}

// The hit zone is the button column split into bands of 20 rows from y 183, whatever
// is drawn there, so a press between two buttons still chooses.
int16_t PointerChoice(Game& g) {
  int16_t request = 3, value = 0;
  PointerRequest(g, request, value);
  if (request == 0) return 0;
  request = 5;
  PointerRequest(g, request, value);
  const int x = request, y = value;
  if (x < 130 || x > 150 || y < 182 || y > 366) return 0;
  // Floor division: y 182 gives band 0, which is no choice.
  const int band = y >= 183 ? (y - 183) / 20 : -1;
  // A press at y 250 gives 67 / 20 = 3, so choice 4, the button drawn from y 244. From y 363 to
  // 366 the band is 9 and the result 10, which Dispatch answers by showing the menu again.
  return static_cast<int16_t>(band + 1);
}

int16_t KeyChoice(const std::string& key) {
  // An empty string or the two bytes of an extended key choose nothing.
  if (key.size() != 1) return 0;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  for (int i = 0; i < 9; ++i) {
    if (kEntries[i].key == c) return static_cast<int16_t>(i + 1);
  }
  // Escape stands for CONTINUE.
  return key[0] == 27 ? 2 : 0;
}

}  // namespace

void MainMenu(Game& g, int16_t& result) {
  DrawMenu(g);
  for (;;) {
    const std::string key = g.p.Inkey();
    result = 0;
    if (g.s.mousePresent) {
      // The pointer is asked first, so a key read in the same pass is dropped when both choose.
      result = PointerChoice(g);
      if (result > 0) return;
    }
    result = KeyChoice(key);
    if (result > 0) return;
  }
}

bool RunOptionsConfirmed(Game& g) {
  g.s.msgText = "THIS ASSIGNMENT WILL END. CHANGE RUN OPTIONS? <ENTER> YES, <ESC> KEEP PLAYING";
  ShowMessage(g, 1);
  g.p.DisableClockEvent();  // the menu's clock stays off while the question waits
  for (;;) {
    const std::string key = g.p.Inkey();
    if (key == "\r") return true;
    if (key == "\x1b") return false;
  }
}

}  // namespace morvant
