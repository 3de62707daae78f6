// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/sprites/sprite_set.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/devices/sprites/sprite_texts.h"

namespace morvant::sprites {
namespace {

// Turns the text drawings of the sprite set into pictures packed as masked plane bytes. ParseFile
// collects one text's pictures and packs each as soon as its rows are read; copies wait until all
// the texts are in. Both readers then index their pictures by number and refuse a set with gaps.
// Get serves from two sets that are each built on first use, so a faulty text shows up as an
// exception from the first call that needs its set.
[[noreturn]] void Fail(std::string_view file, int line, const std::string& what) {
  throw std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + what);
}

int ColourOf(char c) {
  if (c == '.') return kTransparent;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -2;
}

bool IsPanel(int n) {
  return n >= kFirstPanel && n <= kPictureCount;
}

// Packs one row into masked bytes: the span of bytes from the first to the last pixel.
// The bytes between the first and the last are written whole, so a gap there could not be
// kept; such a picture is refused rather than drawn with holes filled.
void PackRow(Picture& p, int y, std::string_view file, int line) {
  const int bytes = p.BytesPerRow();
  std::vector<uint8_t> mask(bytes, 0);
  // Bit 7 is the leftmost pixel: in a row 12 wide, a pixel at x = 9 sets 0x40 in mask[1].
  for (int x = 0; x < p.width; ++x)
    if (p.Pixel(x, y) != kTransparent) mask[x / 8] |= 0x80 >> (x % 8);
  int first = 0, last = bytes - 1;
  while (first < bytes && mask[first] == 0) ++first;
  while (last > first && mask[last] == 0) --last;
  StoredRow row;
  if (first == bytes) {
    // The one empty byte is still appended to every plane, so the row table and the plane bytes
    // stay in step when Draw walks them together.
    row = StoredRow{0, 1, 0, 0};
  } else {
    // Gaps inside the first and last byte are fine, since their masks keep them. Masks 0x0F, 0xFF,
    // 0xC0 pass and give byteCount 3, firstMask 0x0F and lastMask 0xC0; with 0xFE in the middle
    // the row is refused.
    for (int b = first + 1; b < last; ++b)
      if (mask[b] != 0xFF) Fail(file, line, "a gap inside row " + std::to_string(y));
    row.firstByte = static_cast<int16_t>(first);
    row.byteCount = static_cast<int16_t>(last - first + 1);
    row.firstMask = mask[first];
    row.lastMask = row.byteCount > 1 ? mask[last] : 0;
  }
  p.rowTable.push_back(row);
}

// Plane bytes of `count` bytes from byte `first` of row y; pixels outside the picture
// count as colour 0 (the masks keep them off the screen).
void AppendPlaneBytes(Picture& p, int y, int first, int count) {
  for (int plane = 0; plane < 4; ++plane) {
    // Plane 0 takes colour bit 8 and plane 3 takes bit 1, so colour 10 (8 + 2) sets its pixel in
    // planes 0 and 2.
    const int bit = 8 >> plane;
    for (int b = first; b < first + count; ++b) {
      uint8_t v = 0;
      for (int i = 0; i < 8; ++i) {
        const int c = p.Pixel(b * 8 + i, y);
        // kTransparent is -1, which has every bit set, so without the first test a transparent
        // pixel would come out as colour 15.
        if (c != kTransparent && (c & bit)) v |= 0x80 >> i;
      }
      p.planes[plane].push_back(v);
    }
  }
}

void Pack(Picture& p, std::string_view file, int line) {
  for (int y = 0; y < p.rows; ++y) {
    if (p.opaque) {
      AppendPlaneBytes(p, y, 0, kPanelBytesPerRow);
      continue;
    }
    // The row entry has to be pushed first: its span decides which bytes are appended for the row.
    PackRow(p, y, file, line);
    const StoredRow& r = p.rowTable.back();
    AppendPlaneBytes(p, y, r.firstByte, r.byteCount);
  }
}

// Copies are kept apart by number and source until every text is read, so a copy may come before
// the picture it names, or in another text.
struct Parsed {
  std::map<int, Picture> pictures;
  std::map<int, int> copies;
};

// Blank lines and # lines are skipped only between pictures. Once a picture has begun, its offset,
// size and pixel rows must follow on consecutive lines.
void ParseFile(const SpriteText& t, Parsed& out) {
  std::istringstream in{std::string(t.text)};
  std::string text;
  int line = 0;
  // The count moves on only after a successful read, so an unexpected end is reported at the last
  // line that was there.
  auto next = [&]() {
    if (!std::getline(in, text)) Fail(t.name, line, "unexpected end of file");
    ++line;
  };
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string word, copyWord;
    int n = 0;
    if (!(words >> word >> n) || word != "picture") Fail(t.name, line, "expected: picture N");
    // The erase numbers 49..88 are refused because they borrow the shapes of 9..48.
    if (n < 1 || n > kPictureCount || (n >= kFirstErase && n <= kLastErase))
      Fail(t.name, line, "no picture of its own has number " + std::to_string(n));
    // Looking in both maps also catches a number given once as a drawing and once as a copy.
    if (out.pictures.count(n) || out.copies.count(n))
      Fail(t.name, line, "picture " + std::to_string(n) + " given twice");
    int source = 0;
    if (words >> copyWord) {
      if (copyWord != "copy" || !(words >> source)) Fail(t.name, line, "expected: copy M");
      out.copies[n] = source;
      continue;
    }
    Picture p;
    p.number = n;
    p.opaque = IsPanel(n);
    next();
    std::istringstream off(text);
    if (!(off >> word >> p.columnOffset >> p.lineOffset) || word != "offset")
      Fail(t.name, line, "expected: offset COLUMNS LINES");
    next();
    std::istringstream size(text);
    if (!(size >> word >> p.width >> p.rows) || word != "size" || p.width < 1 || p.rows < 1)
      Fail(t.name, line, "expected: size WIDTH ROWS");
    if (p.opaque && (p.width != kPanelWidth || p.rows != kPanelRows))
      Fail(t.name, line, "a panel cell is 64 x 26");
    // This is the size line, the one a gap found while packing is reported at; row y of the
    // drawing stands at start + 1 + y.
    const int start = line;
    for (int y = 0; y < p.rows; ++y) {
      next();
      if (static_cast<int>(text.size()) != p.width)
        Fail(t.name, line, "row is " + std::to_string(text.size()) + " pixels wide");
      for (char c : text) {
        const int colour = ColourOf(c);
        if (colour == -2) Fail(t.name, line, std::string("not a colour: ") + c);
        if (colour == kTransparent && p.opaque) Fail(t.name, line, "a panel cell is opaque");
        p.colour.push_back(static_cast<int8_t>(colour));
      }
    }
    Pack(p, t.name, start);
    out.pictures[n] = std::move(p);
  }
}

bool HoldsPlainLamps(const SpriteText& t) {
  return t.name.starts_with("plain_");
}

}  // namespace

std::vector<Picture> ReadSpriteSet(const std::vector<SpriteText>& texts) {
  Parsed parsed;
  for (const SpriteText& t : texts)
    if (!HoldsPlainLamps(t)) ParseFile(t, parsed);
  // Copies are resolved in ascending number and join the pictures at once, so a copy can name
  // another copy only if that one has the lower number.
  for (auto [n, source] : parsed.copies) {
    auto it = parsed.pictures.find(source);
    if (it == parsed.pictures.end())
      throw std::runtime_error("picture " + std::to_string(n) + " copies a missing picture");
    Picture p = it->second;
    p.number = n;
    parsed.pictures[n] = std::move(p);
  }
  // One element more than the count lets a picture's number be its index; element 0 stays empty.
  std::vector<Picture> all(kPictureCount + 1);
  for (int n = 1; n <= kPictureCount; ++n) {
    if (n >= kFirstErase && n <= kLastErase) continue;
    auto it = parsed.pictures.find(n);
    if (it == parsed.pictures.end())
      throw std::runtime_error("the sprite set lacks picture " + std::to_string(n));
    all[n] = std::move(it->second);
  }
  return all;
}

// The plain lamps stand in for pictures 1..3 only, so they hold exactly those.
std::vector<Picture> ReadPlainLamps(const std::vector<SpriteText>& texts) {
  Parsed parsed;
  for (const SpriteText& t : texts)
    if (HoldsPlainLamps(t)) ParseFile(t, parsed);
  std::vector<Picture> lamps(kLampCount + 1);
  for (int n = 1; n <= kLampCount; ++n) {
    auto it = parsed.pictures.find(n);
    if (it == parsed.pictures.end())
      throw std::runtime_error("the plain lamps lack lamp " + std::to_string(n));
    lamps[n] = std::move(it->second);
    // Each lamp taken is removed, so whatever is left afterwards is no lamp. Copies are not
    // resolved here, so any copy is refused as well.
    parsed.pictures.erase(it);
  }
  if (!parsed.pictures.empty() || !parsed.copies.empty())
    throw std::runtime_error("the plain lamps hold a picture that is not a lamp");
  return lamps;
}

namespace {

const std::vector<Picture>& All() {
  // Built once and kept until the program ends. If reading throws, the static stays unset and the
  // next call reads the texts again.
  static const std::vector<Picture> all = ReadSpriteSet(SpriteTexts());
  return all;
}

const std::vector<Picture>& PlainLamps() {
  static const std::vector<Picture> lamps = ReadPlainLamps(SpriteTexts());
  return lamps;
}

// Low byte first, negative values in two's complement: -2 is stored as FE FF.
void PutWord(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

// The bounds test lets AppendPlaneBytes ask for whole bytes past the right edge when the width is
// no multiple of 8.
int Picture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= rows) return kTransparent;
  return colour[static_cast<size_t>(y) * width + x];
}

bool Exists(int n) {
  return n >= 1 && n <= kPictureCount;
}

int ShapeOf(int n) {
  return n >= kFirstErase && n <= kLastErase ? n - 40 : n;
}

// The reference stays valid, as the sets never change once built. For an erase number it is the
// drawn picture itself, so Get(60) returns the one whose `number` is 20.
const Picture& Get(int n, LampSet lamps) {
  if (!Exists(n)) throw std::out_of_range("no picture " + std::to_string(n));
  if (lamps == LampSet::kPlain && n <= kLampCount) return PlainLamps()[n];
  return All()[ShapeOf(n)];
}

// Lamps come out in their shaped form, and an erase number gives the bytes of picture n - 40. With
// 10 rows the plane bytes begin at 8 + 60 = 68; a panel cell is 4 * 26 * 8 = 832 bytes.
std::vector<uint8_t> StoredForm(int n) {
  const Picture& p = Get(n);
  std::vector<uint8_t> out;
  if (!p.opaque) {
    PutWord(out, 6 * p.rows);
    PutWord(out, p.rows);
    PutWord(out, p.columnOffset);
    PutWord(out, p.lineOffset);
    for (const StoredRow& r : p.rowTable) {
      PutWord(out, r.firstByte);
      PutWord(out, r.byteCount);
      out.push_back(r.firstMask);
      out.push_back(r.lastMask);
    }
  }
  for (const auto& plane : p.planes) out.insert(out.end(), plane.begin(), plane.end());
  return out;
}

}  // namespace morvant::sprites
