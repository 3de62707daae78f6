// SPDX-License-Identifier: GPL-3.0-or-later
// Makes MORVANT.HDR, the title picture, from its drawing source, and a preview of the
// title screen decoded back from the file the way the launcher shows it.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/devices/sprites/sprite_set.h"
#include "tools/assets/canvas.h"
#include "tools/assets/files.h"
#include "tools/assets/name_lettering.h"
#include "tools/assets/run_length.h"

namespace {

// Turns a text of drawing commands into a packed four-plane picture and unpacks it again for a
// preview. Draw runs the commands in order, so later ones paint over earlier ones; Encode packs
// the canvas plane by plane; main writes those bytes, reads them back and hands them to
// TitleScreen. The preview therefore shows what the file holds, not what was drawn. Errors travel
// as exceptions to main, which prints them and returns 1.
constexpr int kWidth = 640, kRows = 330, kSceneBottom = 291;
constexpr size_t kFileLimit = 26000;

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("title.txt:" + std::to_string(line) + ": " + what);
}

int Colour(std::istream& in, int line) {
  int c;
  if (!(in >> c) || c < 0 || c > 15) Fail(line, "expected a colour");
  if (c == 6) Fail(line, "colour 6 shows as blue on the title screen");
  return c;
}

// Extraction stops before the blank that follows the last number, so one space is dropped here;
// further leading spaces stay part of the text.
std::string Rest(std::istream& in, int line) {
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (!assets::FontCanDraw(rest)) Fail(line, "text the game's font cannot draw");
  return rest;
}

// A consist-panel picture as scenery: its sky stays out, and its orange (which the
// title's colour mapping would show as blue) becomes dark red.
void Sprite(assets::Canvas& c, int n, int x, int y, int scale) {
  const morvant::sprites::Picture& p = morvant::sprites::Get(n);
  for (int py = 0; py < p.rows; ++py)
    for (int px = 0; px < p.width; ++px) {
      int colour = p.Pixel(px, py);
      if (colour == 5) continue;
      if (colour == 6) colour = 8;
      // Each picture pixel becomes a square block. Fill's corners are inclusive, so px 3 at scale
      // 2 covers x + 6 and x + 7.
      c.Fill(x + px * scale, y + py * scale, x + px * scale + scale - 1, y + py * scale + scale - 1,
             colour);
    }
}

assets::Canvas Draw(const std::string& source) {
  assets::Canvas c(kWidth, kRows, 1);
  std::istringstream in(source);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream a(text);
    std::string cmd;
    a >> cmd;
    int x0, y0, x1, y1, r, sx, sy;
    // When a coordinate is missing the condition fails, no later branch matches the command, and
    // the last else reports the line.
    if (cmd == "fill" && a >> x0 >> y0 >> x1 >> y1) {
      c.Fill(x0, y0, x1, y1, Colour(a, line));
    } else if (cmd == "line" && a >> x0 >> y0 >> x1 >> y1) {
      c.Line(x0, y0, x1, y1, Colour(a, line));
    } else if (cmd == "disc" && a >> x0 >> y0 >> r) {
      const int colour = Colour(a, line);
      for (int y = y0 - r; y <= y0 + r; ++y)
        for (int x = x0 - r; x <= x0 + r; ++x)
          if ((x - x0) * (x - x0) + (y - y0) * (y - y0) <= r * r) c.Set(x, y, colour);
    } else if (cmd == "hills" && a >> y0 >> r >> x1 && x1 > 0) {
      const int colour = Colour(a, line);
      for (int x = 0; x < kWidth; ++x) {
        // x1 is the wavelength in pixels, and the test above keeps it from being a zero divisor.
        // The factor 2.7 keeps neighbouring waves from looking alike. With r = 20, at x = x1 / 4
        // the sum of sines is about 0.64, so the ridge lies 13 rows above y0.
        const double phase = 2 * M_PI * x / x1;
        const int top =
            y0 - static_cast<int>(std::lround(r * (std::sin(phase) + 0.4 * std::sin(2.7 * phase))));
        c.Fill(x, top, x, kSceneBottom, colour);
      }
    } else if (cmd == "text" && a >> x0 >> y0) {
      const int fg = Colour(a, line);
      if (!(a >> sx >> sy)) Fail(line, "expected the scale");
      c.Text(x0, y0, Rest(a, line), fg, -1, sx, sy);
    } else if (cmd == "centre" && a >> y0) {
      const int fg = Colour(a, line);
      if (!(a >> sx >> sy)) Fail(line, "expected the scale");
      const std::string s = Rest(a, line);
      // Characters are 8 pixels wide before scaling: ten of them at sx = 2 take 160 pixels and
      // start at x = 240.
      c.Text((kWidth - 8 * sx * static_cast<int>(s.size())) / 2, y0, s, fg, -1, sx, sy);
    } else if (cmd == "name" && a >> y0) {
      const int fg = Colour(a, line);
      if (!(a >> sx >> sy)) Fail(line, "expected the scale");
      const std::string s = Rest(a, line);
      if (!assets::LetteringCanDraw(s)) Fail(line, "letters the name lettering does not hold");
      assets::DrawLettering(c, (kWidth - assets::LetteringWidth(s, sx)) / 2, y0, s, fg, sx, sy);
    } else if (cmd == "sprite" && a >> r >> x0 >> y0 >> sx) {
      if (r < morvant::sprites::kFirstPanel || r > morvant::sprites::kPictureCount)
        Fail(line, "only the consist-panel pictures 89..99 serve as scenery");
      Sprite(c, r, x0, y0, sx);
    } else {
      Fail(line, "cannot read: " + text);
    }
  }
  return c;
}

std::vector<uint8_t> Encode(const assets::Canvas& c) {
  std::vector<uint8_t> out;
  for (const auto& plane : c.Planes()) {
    const std::vector<uint8_t> coded = assets::EncodePlane(plane);
    out.insert(out.end(), coded.begin(), coded.end());
  }
  if (out.size() > kFileLimit)
    throw std::runtime_error("the title takes " + std::to_string(out.size()) +
                             " bytes, more than 26,000");
  return out;
}

// Decodes the file back and lays it out as the title screen: bands at screen rows
// 59, 139 and 418, the rest dark green, pixel value 6 showing colour entry 4.
assets::Canvas TitleScreen(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> planes(4);
  size_t i = 0;
  for (auto& plane : planes) {
    while (i < file.size()) {
      // A byte other than the mark stands for itself. The mark followed by 5 and 255 gives five
      // bytes of 255, and a count of zero ends the plane, so that the next one starts at the
      // following byte.
      const uint8_t b = file[i++];
      if (b != assets::kRunMark) {
        plane.push_back(b);
        continue;
      }
      if (i >= file.size()) throw std::runtime_error("title: a run cut short");
      const uint8_t n = file[i++];
      if (n == 0) break;
      if (i >= file.size()) throw std::runtime_error("title: a run cut short");
      plane.insert(plane.end(), n, file[i++]);
    }
    if (plane.size() != 80u * kRows) throw std::runtime_error("title: a plane of wrong size");
  }
  assets::Canvas screen(640, 480, 1);
  // Rows 0..50 land on 59..109, rows 51..291 on 139..379 and rows 292..329 on 418..455. The middle
  // band ends at kSceneBottom, so the two must change together.
  auto screenRow = [](int row) { return row <= 50 ? 59 + row : row <= 291 ? 88 + row : 126 + row; };
  for (int row = 0; row < kRows; ++row)
    for (int x = 0; x < kWidth; ++x) {
      int v = 0;
      // Plane 0 carries the bit worth 8 and plane 3 the bit worth 1, with the leftmost pixel in
      // the high bit of its byte. At x = 10 that is byte 1 of the row, mask 0x20.
      for (int p = 0; p < 4; ++p)
        if (planes[p][row * 80 + x / 8] & (0x80 >> (x % 8))) v |= 8 >> p;
      screen.Set(x, screenRow(row), v == 6 ? 4 : v);
    }
  return screen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TITLE.txt OUT.HDR PREVIEW.png\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<uint8_t> file = Encode(Draw(assets::ReadText(argv[1])));
    assets::WriteBytes(argv[2], file);
    assets::WritePng(argv[3], TitleScreen(assets::ReadBytes(argv[2])), assets::GamePalette());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MORVANT.HDR: %s\n", e.what());
    return 1;
  }
  return 0;
}
