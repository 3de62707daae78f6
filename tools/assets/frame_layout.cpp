// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/frame_layout.h"

#include <sstream>
#include <stdexcept>

#include "game/devices/sprites/sprite_set.h"
#include "tools/assets/name_lettering.h"

namespace assets {
namespace {

// Interprets a layout text and draws it on a whole screen, then cuts the two bands of the frame
// out of that screen. DrawFrameScreen wraps each line in a Command, and Run picks the drawing by
// its name, taking the arguments one after another from the same stream. Commands paint in source
// order, so later ones cover earlier ones. A faulty line ends the whole run through Fail, which
// puts the line number in the message.
struct Command {
  std::string name;
  std::istringstream args;
  int line;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("frame.txt:" + std::to_string(line) + ": " + what);
}

int Number(Command& c) {
  int v;
  if (!(c.args >> v)) Fail(c.line, "expected a number");
  return v;
}

int Colour(Command& c, bool allowNone) {
  std::string word;
  if (!(c.args >> word)) Fail(c.line, "expected a colour");
  // The -1 goes on to Canvas::Set, which leaves such pixels alone, so "-" gives text without a
  // background.
  if (allowNone && word == "-") return -1;
  // stoi throws on a word that is no number; swallowing that lets it end in the same message as a
  // number out of range.
  try {
    const int v = std::stoi(word);
    if (v >= 0 && v <= 15) return v;
  } catch (const std::exception&) {
  }
  Fail(c.line, "not a colour: " + word);
}

std::string RestOfLine(Command& c) {
  std::string rest;
  std::getline(c.args, rest);
  // The stream still holds the blank after the last argument. Just that one is dropped, so further
  // blanks stay as part of the text.
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (!FontCanDraw(rest)) Fail(c.line, "text the game's font cannot draw: " + rest);
  return rest;
}

// Only the frame's two bands reach the screen; anything drawn elsewhere would be lost.
void CheckBands(Command& c, int y0, int y1) {
  auto inBand = [](int y) {
    return (y >= 0 && y < kFrameUpperLines) || (y >= kFrameLowerTop && y < kFrameLowerTop + 80);
  };
  // Both ends must also lie in the same band: 160 to 370 has each end in a band but crosses the
  // gap between them.
  if (!inBand(y0) || !inBand(y1) || (y0 < kFrameUpperLines) != (y1 < kFrameUpperLines))
    Fail(c.line, "outside the frame's lines 0..167 and 368..447");
}

void Button(Canvas& s, int k, const std::string& labels, int line) {
  if (k < 1 || k > 13) Fail(line, "there are 13 buttons");
  // Buttons stand 49 pixels apart; the thirteenth runs from x = 591 to 635, still on the screen.
  const int x = 3 + 49 * (k - 1), y = 416;
  s.Fill(x, y, x + 44, y + 31, 0);
  s.Fill(x + 1, y + 1, x + 43, y + 30, 12);  // shade on the lower and right edges
  for (int i = 1; i <= 3; ++i) {             // light on the upper and left edges
    // Each pass stops one pixel sooner, at x + 43, then 42, then 41, so light and shade meet on a
    // diagonal in the corners.
    s.Fill(x + 1, y + i, x + 44 - i, y + i, 15);
    s.Fill(x + i, y + 1, x + i, y + 31 - i, 15);
  }
  s.Fill(x + 4, y + 4, x + 40, y + 27, 11);  // the face, outline rows included
  std::vector<std::string> lines;
  std::istringstream in(labels);
  for (std::string part; std::getline(in, part, '|');) lines.push_back(part);
  if (lines.empty() || lines.size() > 2) Fail(line, "a button has one or two label lines");
  // The face is 24 rows high. One line of 10 rows leaves 7 above and below; two lines leave 2.
  int top = lines.size() == 1 ? y + 11 : y + 6;
  for (const std::string& text : lines) {
    const int w = 8 * static_cast<int>(text.size());
    if (w > 32) Fail(line, "a button label line holds at most 4 characters");
    // Centres the line on the 37-pixel face, an odd pixel going to the left: 4 characters take 32,
    // leaving 3 on the left and 2 on the right.
    s.Text(x + 4 + (37 - w + 1) / 2, top, text, 0);
    top += 10;
  }
}

void EmptyCells(Canvas& s, int y) {
  const morvant::sprites::Picture& cell = morvant::sprites::Get(89);
  // Ten cells at a step of 64 span the 640 pixels of the screen.
  for (int k = 0; k < 10; ++k)
    for (int r = 0; r < cell.rows; ++r)
      for (int px = 0; px < cell.width; ++px) s.Set(64 * k + px, y + r, cell.Pixel(px, r));
}

void Run(Canvas& s, Command& c, const std::vector<uint8_t>& bar) {
  const std::string& n = c.name;
  if (n == "fill" || n == "box" || n == "line") {
    // Each initialiser is finished before the next begins, so the numbers are read in the order
    // they are written. Passing the Number calls straight as arguments would not guarantee that.
    const int x0 = Number(c), y0 = Number(c), x1 = Number(c), y1 = Number(c);
    const int colour = Colour(c, false);
    CheckBands(c, y0, y1);
    if (n == "fill") s.Fill(x0, y0, x1, y1, colour);
    if (n == "box") s.Box(x0, y0, x1, y1, colour);
    if (n == "line") s.Line(x0, y0, x1, y1, colour);
  } else if (n == "text" || n == "label" || n == "double") {
    const int where = Number(c), row = Number(c);
    const int fg = Colour(c, false), bg = Colour(c, true);
    // "text" counts character columns from 1, so column 75 is x = 592; the other two give x in
    // pixels.
    const int x = n == "text" ? 8 * (where - 1) : where;
    const int sy = n == "double" ? 2 : 1;
    const std::string text = RestOfLine(c);
    // The last row counts as well: at row 158 single height ends on 167 and fits, while double
    // height ends on 177 and is refused.
    CheckBands(c, row, row + 10 * sy - 1);
    if (x < 0 || x + 8 * static_cast<int>(text.size()) > 640) Fail(c.line, "text runs off");
    s.Text(x, row, text, fg, bg, 1, sy);
  } else if (n == "centre" || n == "dcentre") {
    const int x0 = Number(c), x1 = Number(c), row = Number(c);
    const int fg = Colour(c, false), bg = Colour(c, true);
    const int sy = n == "dcentre" ? 2 : 1;
    const std::string text = RestOfLine(c);
    CheckBands(c, row, row + 10 * sy - 1);
    const int w = 8 * static_cast<int>(text.size());
    // x1 is inclusive, hence the + 1: between 100 and 199, four characters (32 pixels) start at
    // 134.
    s.Text(x0 + (x1 - x0 + 1 - w) / 2, row, text, fg, bg, 1, sy);
  } else if (n == "name") {
    const int x0 = Number(c), x1 = Number(c), row = Number(c);
    const int fg = Colour(c, false);
    const std::string text = RestOfLine(c);
    // RestOfLine has already held the text to the 8 x 10 font's characters; the lettering has its
    // own set, so it is asked too.
    if (!assets::LetteringCanDraw(text)) Fail(c.line, "letters the name lettering does not hold");
    CheckBands(c, row, row + assets::kLetteringSize - 1);
    const int w = assets::LetteringWidth(text, 1);
    assets::DrawLettering(s, x0 + (x1 - x0 + 1 - w) / 2, row, text, fg, 1, 1);
  } else if (n == "bar") {
    for (int y = 0; y < kBarRows; ++y)
      for (int x = 0; x < 640; ++x) {
        // Without the layout's bar: a plain line of track on black.
        const int plain = y == kBarRows / 2 ? 11 : 0;
        s.Set(x, kBarTop + y, bar.empty() ? plain : bar[y * 640 + x] & 15);
      }
  } else if (n == "cells") {
    const int y = Number(c);
    CheckBands(c, y, y + 25);
    EmptyCells(s, y);
  } else if (n == "button") {
    const int k = Number(c);
    std::string labels;
    // Reading stops at a blank, so labels cannot contain one. A missing word leaves labels empty,
    // which Button refuses.
    c.args >> labels;
    Button(s, k, labels, c.line);
  } else {
    Fail(c.line, "unknown command " + n);
  }
}

}  // namespace

Canvas DrawFrameScreen(const std::string& source, const std::vector<uint8_t>& bar) {
  // Run indexes the bar by row and column without a check of its own, so the size must be right
  // before any command runs.
  if (!bar.empty() && bar.size() != 640u * kBarRows)
    throw std::runtime_error("the overview bar is not 640 x 13 bytes");
  Canvas screen(640, 480, 0);
  std::istringstream in(source);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    // A line of blanks only is not skipped: its command name comes out empty and Run rejects it.
    if (text.empty() || text[0] == '#') continue;
    Command c{"", std::istringstream(text), line};
    c.args >> c.name;
    Run(screen, c, bar);
  }
  return screen;
}

Canvas CutFrame(const Canvas& screen) {
  Canvas frame(640, kFrameLines);
  for (int y = 0; y < kFrameLines; ++y) {
    const int from = y < kFrameUpperLines ? y : y - kFrameUpperLines + kFrameLowerTop;
    for (int x = 0; x < 640; ++x) frame.Set(x, y, screen.At(x, from));
  }
  return frame;
}

}  // namespace assets
