// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/crew_id.h"

#include <algorithm>
#include <string>

#include "game/devices/message_line.h"
#include "game/devices/pointer.h"
#include "game/devices/sound.h"
#include "game/devices/text.h"
#include "game/game.h"

namespace morvant {
namespace {

// The prompt is centred on the message line so that its eight dashes fall on columns
// 49 to 56: those are the entry's character places.
constexpr const char* kPrompt = "ENTER CREW IDENTIFICATION --------";
constexpr int kFirstColumn = 49;
constexpr int kEndColumn = 57;  // one past the eighth place
constexpr int kEntryRow = 455;
constexpr int kTypedColour = 14, kBlankColour = 7, kLineColour = 1;
constexpr char kBackspace = 8, kEnter = 13;

// Status panel place of the identification.
constexpr int16_t kPanelColumn = 71, kPanelRow = 73, kPanelFg = 7, kPanelBg = 1;

constexpr size_t kCrewIdLength = kEndColumn - kFirstColumn;

// What a typed character becomes in the identification.
char CrewIdChar(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
  return allowed ? c : '-';
}

// An extended key (two characters) types a dash too.
char CrewIdChar(const std::string& key) {
  return key.size() == 1 ? CrewIdChar(key[0]) : '-';
}

// The clock stays off for the whole entry; the message line switches it on again after
// drawing, so it is switched off once more.
void Prompt(Game& g) {
  g.p.DisableClockEvent();
  g.s.msgText = kPrompt;
  ShowMessage(g, kMessageInformation);
  g.p.DisableClockEvent();
  PlaySound(g, kAttentionSound);
  g.s.crewId.clear();
}

void DrawPlace(Game& g, char c, int column, int colour) {
  HidePointer(g);
  DrawText(g, std::string{c, '\0'}, column, kEntryRow, colour, kLineColour, 1);
  ShowPointer(g);
}

std::string WaitForKey(Game& g) {
  std::string key;
  while (key.empty()) key = g.p.Inkey();
  return key;
}

void AskCrewId(Game& g) {
  std::string& id = g.s.crewId;
  Prompt(g);
  int column = kFirstColumn;
  for (;;) {
    const std::string key = WaitForKey(g);
    if (key.size() == 1 && key[0] == kBackspace) {
      if (column == kFirstColumn) continue;
      --column;
      id.pop_back();
      DrawPlace(g, '-', column, kBlankColour);
    } else if (key.size() == 1 && key[0] == kEnter) {
      if (!id.empty()) return;
      Prompt(g);
      column = kFirstColumn;
    } else {
      const char c = CrewIdChar(key);
      id += c;
      DrawPlace(g, c, column, kTypedColour);
      if (++column == kEndColumn) return;
    }
  }
}

// Right-aligned in eight places, dots in front. The clock is left off, as the message
// line leaves it once operations has ticked: whoever called switches it on when the
// screen is ready for its ticks (the operations entry does so right after this).
void ShowCrewId(Game& g) {
  SharedState& s = g.s;
  g.p.DisableClockEvent();
  const std::string padded = "......." + s.crewId;
  ShowTextAt(g, padded.substr(padded.size() - 8) + '\0', kPanelColumn, kPanelRow, kPanelFg,
             kPanelBg);
  g.p.DisableClockEvent();
}

}  // namespace

std::string HeldCrewId(std::string_view raw) {
  std::string id;
  for (char c : raw.substr(0, std::min(raw.size(), kCrewIdLength))) id += CrewIdChar(c);
  return id;
}

void EnterCrewId(Game& g) {
  if (g.s.crewId.empty()) {
    g.p.AskForText(true);
    AskCrewId(g);
    g.p.AskForText(false);
  }
  ShowCrewId(g);
}

}  // namespace morvant
