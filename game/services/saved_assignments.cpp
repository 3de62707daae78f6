// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/saved_assignments.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "game/devices/message_line.h"
#include "game/devices/pointer.h"
#include "game/exit_codes.h"
#include "game/game.h"
#include "game/services/crew_id.h"
#include "game/services/save_file.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

// ---------------------------------------------------------------------------------------
// Waiting for the player.

std::string WaitForKey(Game& g) {
  std::string key;
  while (key.empty()) key = g.p.Inkey();
  return key;
}

bool IsKey(const std::string& key, uint8_t ch) {
  return key.size() == 1 && key[0] == static_cast<char>(ch);
}
bool IsExtended(const std::string& key, uint8_t scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan;
}

// A problem the player must see: the message, any key, then the usual prompt again.
void TellAndWait(Game& g, const std::string& text) {
  g.s.msgText = text;
  ShowMessage(g, kMessageInformation);
  WaitForKey(g);
  ShowMessage(g, kMessagePrompt);
}

void RefuseSavedFile(Game& g) {
  TellAndWait(g, "CAN'T LOAD " + g.s.savFileName + "   ANY KEY TO CONTINUE");
  g.p.DisableClockEvent();
  g.s.restoreRequested = 0;
}

// ---------------------------------------------------------------------------------------
// Saving.

// Esc cancels, Enter replaces the file; other keys are not an answer.
bool MayOverwrite(Game& g) {
  SharedState& s = g.s;
  s.msgText = "FILE: " + SaveFileName(s) + " ALREADY IN USE. <ESC> TO CANCEL, <ENTER> TO OVERLAY";
  ShowMessage(g, kMessageAlert);
  for (;;) {
    const std::string key = WaitForKey(g);
    if (IsKey(key, platform::key::kEsc)) return false;
    if (IsKey(key, platform::key::kEnter)) return true;
  }
}

void WriteSaveFile(Game& g) {
  SharedState& s = g.s;
  const std::string name = SaveFileName(s);
  s.msgText = "SAVING TO FILE: " + name;
  ShowMessage(g, kMessageInformation);
  g.p.DisableClockEvent();
  // The platform writes beside the old file and renames, so a failed write leaves the
  // previous save as it was.
  if (!g.p.files.Write(name, SaveFileBytes(s))) {
    TellAndWait(g, "CAN'T SAVE TO " + name + "!  ANY KEY TO CONTINUE");
    return;
  }
  g.p.EnableClockEvent();
}

// ---------------------------------------------------------------------------------------
// The picker: up to 55 names in five columns of eleven on the black window.

constexpr int kMaxListed = 55;
constexpr int kNamesPerColumn = 11;
constexpr int kFirstRow = 12, kFirstColumn = 2, kColumnWidth = 16;
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kGridFg = 15, kGridBg = 0;

void PrintAt(Game& g, int row, int column, std::string_view text) {
  for (char c : text)
    g.p.graphics.DrawChar(row, column++, static_cast<uint8_t>(c), kGridFg, kGridBg);
}

std::vector<std::string> ListSavedFiles(Game& g) {
  std::vector<std::string> names = g.p.files.Find("*.SAV");
  if (names.size() > kMaxListed) names.resize(kMaxListed);
  std::sort(names.begin(), names.end());  // by character codes, as the names stand
  return names;
}

void ShowNames(Game& g, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    const int row = kFirstRow + static_cast<int>(i % kNamesPerColumn);
    const int column = kFirstColumn + kColumnWidth * static_cast<int>(i / kNamesPerColumn);
    PrintAt(g, row, column, names[i]);
  }
}

// The selected name's row across its whole column, shown inverted; the saved pixels
// take the highlight away again.
class Highlight {
 public:
  explicit Highlight(Game& g) : g_(g) {}
  void On(int n) {
    const int column = (n - 1) / kNamesPerColumn;
    x_ = kColumnWidth * kCellWidth * column;
    y_ = kCellHeight * (n + 10 - kNamesPerColumn * column);
    saved_ =
        g_.p.graphics.SaveRect(x_, y_, x_ + kColumnWidth * kCellWidth - 1, y_ + kCellHeight - 1);
    g_.p.graphics.PutRect(x_, y_, saved_, platform::PutMode::Inverted);
  }
  void Off() { g_.p.graphics.PutRect(x_, y_, saved_, platform::PutMode::Overwrite); }

 private:
  Game& g_;
  int x_ = 0, y_ = 0;
  std::vector<int16_t> saved_;
};

// The chosen name, or "" when the player pressed Esc.
std::string ChooseName(Game& g, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  Highlight highlight(g);
  int selected = 1;
  highlight.On(selected);
  for (;;) {
    const std::string key = WaitForKey(g);
    if (IsKey(key, platform::key::kEsc)) return "";
    if (IsKey(key, platform::key::kEnter)) return names[selected - 1];
    int step = 0;
    if (IsExtended(key, platform::key::kUp)) step = -1;
    if (IsExtended(key, platform::key::kDown)) step = 1;
    if (step == 0) continue;
    highlight.Off();
    selected = (selected - 1 + step + count) % count + 1;  // round from either end
    highlight.On(selected);
  }
}

void NoSavedFiles(Game& g) {
  PrintAt(g, 17, 10, "NO SAVED [.SAV] FILES FOUND!     PRESS ANY KEY TO CONTINUE");
  WaitForKey(g);
}

// The chosen file is checked against the layout in play before the loader is asked to
// take it: the loader replaces the layout's tables before it reads the file, so a faulty
// file found only then could no longer leave the running assignment as it was.
bool SavedFileUsable(Game& g) {
  const auto bytes = g.p.files.Read(g.s.savFileName);
  SharedState restored;
  return bytes && ReadSaveFile(g.s, *bytes, restored);
}

void PrepareWindow(Game& g) {
  g.p.DisableClockEvent();
  HidePointer(g);
  g.p.graphics.FilledBox(0, 168, 639, 367, 0);
  g.p.graphics.FilledBox(110, 164, 500, 168, 1);
  g.s.msgText = "^_ TO SELECTION, <ENTER> TO LOAD SELECTION, <ESC> CANCEL";
  ShowMessage(g, kMessageInformation);
  g.p.DisableClockEvent();
}

}  // namespace

void SaveAssignment(Game& g) {
  SharedState& s = g.s;
  g.p.DisableClockEvent();
  s.crewId = HeldCrewId(s.crewId);
  try {
    if (g.p.files.Exists(SaveFileName(s)) && !MayOverwrite(g)) {
      g.p.EnableClockEvent();
      return;
    }
  } catch (const std::exception&) {
    s.exitCode = exit_code::kProgramError;
    return;
  }
  s.clearMainPending = 0;  // the order cannot be saved, so the running game drops it too
  WriteSaveFile(g);
}

void PickSavedFile(Game& g) {
  SharedState& s = g.s;
  PrepareWindow(g);
  s.restoreRequested = 0;
  const std::vector<std::string> names = ListSavedFiles(g);
  if (names.empty()) {
    NoSavedFiles(g);
  } else {
    ShowNames(g, names);
    const std::string chosen = ChooseName(g, names);
    if (!chosen.empty()) {
      s.savFileName = chosen;
      if (SavedFileUsable(g)) {
        s.msgText = "LOADING FILE: " + s.savFileName;
        ShowMessage(g, kMessageInformation);
        s.restoreRequested = -1;
        return;  // the loader shows the pointer once the screen is built
      }
      RefuseSavedFile(g);
    }
  }
  ShowPointer(g);  // the game goes on with the assignment it had
}

void ReadSavedFile(Game& g) {
  SharedState& s = g.s;
  try {
    const auto bytes = g.p.files.Read(s.savFileName);
    SharedState restored;
    if (!bytes || !ReadSaveFile(s, *bytes, restored)) {
      RefuseSavedFile(g);
      return;
    }
    const std::string& name = s.savFileName;
    restored.crewId = HeldCrewId(name.substr(0, name.size() - std::min<size_t>(name.size(), 4)));
    s = restored;
  } catch (const std::exception&) {
    s.exitCode = exit_code::kRestoreError;
  }
}

}  // namespace morvant
