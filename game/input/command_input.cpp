// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/input/command_input.h"

#include <cmath>
#include <string>

#include "game/devices/pointer.h"
#include "game/game.h"
#include "platform/keyboard.h"

namespace morvant {
namespace {

constexpr int16_t kButtonRowY = 416;
constexpr int16_t kButtonOriginX = 3;
constexpr int kButtonPitch = 49;
constexpr int kButtonCount = 13;
constexpr int kLastButtonRow = 450;                         // rows below it are the message line
constexpr int kSchematicTop = 170, kSchematicBottom = 350;  // the band, both ends excluded
constexpr int kRightmostColumn = 639;

constexpr int kFaceColour = 11, kOutlineColour = 0, kShadowColour = 12, kLightColour = 15;
constexpr uint16_t kOutlinePattern = 0xF0F0;

constexpr int kRightButtonAlone = 2;

// What a pointer choice leaves in the key text in place of a key.
const std::string kPointerButton(1, '\x01');
const std::string kPointerSchematic(1, '\x02');
const std::string kTab(1, static_cast<char>(platform::key::kTab));
const std::string kEnter(1, static_cast<char>(platform::key::kEnter));

std::string Extended(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

struct KeyCommand {
  std::string key;
  int16_t cmd;
};

// In the order the keys are tested; each command's number is its button's place in the row.
const KeyCommand kKeyCommands[] = {
    {"D", kCmdDispatcher},
    {"H", kCmdWhistle},
    {"W", kCmdWhistle},
    {Extended(platform::key::kCtrlLeft), kCmdPageLeft},
    {Extended(platform::key::kAltLeft), kCmdStepLeft},
    {Extended(platform::key::kLeft), kCmdLeft},
    {"S", kCmdSwitch},
    {"G", kCmdGo},
    {"C", kCmdCoupler},
    {Extended(platform::key::kRight), kCmdRight},
    {Extended(platform::key::kAltRight), kCmdStepRight},
    {Extended(platform::key::kCtrlRight), kCmdPageRight},
    {"A", kCmdAcknowledge},
    {"M", kCmdMenu},
};

int16_t CommandOfKey(const std::string& key) {
  for (const KeyCommand& k : kKeyCommands) {
    if (k.key == key) return k.cmd;
  }
  return 0;
}

// Only the plain letters change; extended keys are two characters and stay as they are.
void UpperCaseOneCharacter(std::string& key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
}

// The pause after a button chosen with the pointer: speedDelay cubed, a third of it.
double PauseRounds(int16_t speedDelay) {
  const double cube = std::nearbyint(std::pow(static_cast<double>(speedDelay), 3.0));
  const double rounds = std::trunc(cube / 3.0);
  return rounds > 0 ? rounds : 0;
}

void ButtonPause(Game& g) {
  const double rounds = PauseRounds(g.s.speedDelay);
  if (rounds > 0) g.p.Pause(rounds);
}

// Drawing on the button row. Callers hide the pointer around these.

void OutlineBox(Game& g, int colour, uint16_t pattern) {
  const int x = g.input.highlightX, y = g.input.buttonRowY;
  g.p.graphics.Box(x + 4, y + 4, x + 40, y + 27, colour, pattern);
}

void DrawOutline(Game& g) {
  OutlineBox(g, kOutlineColour, kOutlinePattern);
}
void EraseOutline(Game& g) {
  OutlineBox(g, kFaceColour, 0xFFFF);
}

void Highlight(Game& g, int index) {
  InputState& in = g.input;
  in.highlightIndex = static_cast<int16_t>(index);
  in.highlightX = static_cast<int16_t>(in.buttonOriginX + kButtonPitch * index);
}

// A dark band along the top and left, the face moved one pixel down and right, and a light
// edge along the bottom and right: the button looks pushed in.
void DrawPressedLook(Game& g) {
  platform::Graphics& gr = g.p.graphics;
  InputState& in = g.input;
  const int x = in.highlightX, y = in.buttonRowY;
  in.pressSaveArea = gr.SaveRect(x, y, x + 44, y + 31);
  gr.FilledBox(x + 1, y + 1, x + 43, y + 3, kShadowColour);
  gr.FilledBox(x + 1, y + 1, x + 3, y + 30, kShadowColour);
  in.pressSaveFace = gr.SaveRect(x + 4, y + 4, x + 40, y + 26);
  gr.PutRect(x + 5, y + 5, in.pressSaveFace, platform::PutMode::Overwrite);
  gr.Line(x + 3, y + 28, x + 43, y + 28, kLightColour);
  gr.Line(x + 2, y + 29, x + 43, y + 29, kLightColour);
  gr.Line(x + 1, y + 30, x + 43, y + 30, kLightColour);
  gr.Line(x + 41, y + 3, x + 41, y + 30, kLightColour);
  gr.Line(x + 42, y + 2, x + 42, y + 30, kLightColour);
  gr.Line(x + 43, y + 1, x + 43, y + 30, kLightColour);
}

void Press(Game& g) {
  InputState& in = g.input;
  if (in.buttonPressed) return;
  HidePointer(g);
  EraseOutline(g);
  DrawPressedLook(g);
  ShowPointer(g);
  in.buttonPressed = true;
}

void Release(Game& g) {
  InputState& in = g.input;
  in.buttonPressed = false;
  HidePointer(g);
  g.p.graphics.PutRect(in.highlightX, in.buttonRowY, in.pressSaveArea,
                       platform::PutMode::Overwrite);
  DrawOutline(g);
  ShowPointer(g);
}

void MoveHighlight(Game& g, int index) {
  HidePointer(g);
  EraseOutline(g);
  Highlight(g, index);
  DrawOutline(g);
  ShowPointer(g);
}

void SelectAndPress(Game& g, int16_t button) {
  MoveHighlight(g, button - 1);
  Press(g);
}

// Tab and Shift+Tab walk the row and wrap at both ends; they only move the highlight.
void Step(Game& g, int by, std::string& key, int16_t& cmd) {
  MoveHighlight(g, (g.input.highlightIndex + by + kButtonCount) % kButtonCount);
  cmd = static_cast<int16_t>(g.input.highlightIndex + 1);
  key.clear();
}

void SetUp(Game& g) {
  InputState& in = g.input;
  in.buttonRowY = kButtonRowY;
  in.buttonOriginX = kButtonOriginX;
  Highlight(g, 0);
  HidePointer(g);
  DrawOutline(g);
  ShowPointer(g);
  in.inputReady = true;
}

int PointerButtons(Game& g) {
  int16_t request = 3, value = 0;
  PointerRequest(g, request, value);
  return request;
}

// The right button alone repeats more slowly, and letting it go cuts the wait short.
void HoldAfterButton(Game& g, int buttons) {
  if (buttons != kRightButtonAlone) {
    ButtonPause(g);
    return;
  }
  for (int i = 0; i < g.s.speedDelay; ++i) {
    if (PointerButtons(g) == 0) return;
    ButtonPause(g);
  }
}

int16_t ButtonUnder(int x, int y) {
  if (y > kLastButtonRow) return kCmdAcknowledge;
  // Floor, not truncation: columns 1 and 2 come out 0 and count as the first button.
  const int button = static_cast<int>(std::floor((x - kButtonOriginX) / double{kButtonPitch})) + 1;
  return static_cast<int16_t>(button < 1 ? 1 : button);
}

// A press on a button, on the message line, at either edge column or in the schematic
// band replaces the key read; a press anywhere else leaves it.
void CheckPointer(Game& g, std::string& key, int16_t& cmd, int16_t& x, int16_t& y) {
  const int buttons = PointerButtons(g);
  if (buttons == 0) return;
  int16_t column = 5, row = 0;
  PointerRequest(g, column, row);
  x = column;
  y = row;
  if (x == 0 || x == kRightmostColumn) {
    cmd = x == 0 ? kCmdStepLeft : kCmdStepRight;
    key = kPointerButton;
    return;
  }
  if (y > kSchematicTop && y < kSchematicBottom) {
    key = kPointerSchematic;
    return;
  }
  if (y < kButtonRowY) return;
  key = kPointerButton;
  cmd = ButtonUnder(x, y);
  HoldAfterButton(g, buttons);
}

// Acts on one key; false for a key that is no command, which is thrown away.
bool Act(Game& g, std::string& key, int16_t& cmd) {
  if (key == kPointerButton) {
    SelectAndPress(g, cmd);
    return true;
  }
  if (key == kPointerSchematic) return true;
  if (key == kTab) {
    Step(g, +1, key, cmd);
    return true;
  }
  if (key == Extended(platform::key::kShiftTab)) {
    Step(g, -1, key, cmd);
    return true;
  }
  if (key == kEnter) {
    cmd = static_cast<int16_t>(g.input.highlightIndex + 1);
    Press(g);
    return true;
  }
  const int16_t command = CommandOfKey(key);
  if (command == 0) return false;
  cmd = command;
  SelectAndPress(g, cmd);
  return true;
}

}  // namespace

void GetCommand(Game& g, std::string& key, int16_t& cmd, int16_t& x, int16_t& y) {
  if (!g.input.inputReady) SetUp(g);
  for (;;) {
    key = g.p.Inkey();
    if (g.input.buttonPressed) Release(g);
    cmd = 0;
    if (g.s.mousePresent) CheckPointer(g, key, cmd, x, y);
    if (key.empty()) return;
    UpperCaseOneCharacter(key);
    if (Act(g, key, cmd)) return;
  }
}

}  // namespace morvant
