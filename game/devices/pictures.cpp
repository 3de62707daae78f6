// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/devices/pictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"

namespace morvant {
namespace {

constexpr int kFrameCodedMax = 60000;
constexpr int kFramePlaneBytes = kFrameLines * platform::kBytesPerLine;  // 19,840
constexpr uint8_t kRunMark = 0xD9;
constexpr int kUpperFrameLines = 168;
constexpr int kLowerFrameScreenLine = 368;

using Plane = std::array<uint8_t, platform::kPlaneSize>;

// The coded frame goes into the picture buffers, as it always has: they are the only
// memory big enough, and the caller reloads a picture afterwards anyway.
int ReadCodedFrame(Game& g, const std::vector<uint8_t>& file, size_t start) {
  const size_t available = start < file.size() ? file.size() - start : 0;
  int remaining = static_cast<int>(std::min<size_t>(available, kFrameCodedMax));
  const int total = remaining;
  const uint8_t* from = file.data() + std::min(start, file.size());
  for (auto& buffer : g.dev.pictureBuffer) {
    const int n = std::min(remaining, kPictureBufferBytes);
    std::memcpy(buffer.data(), from, n);
    from += n;
    remaining -= n;
  }
  return total;
}

// The coded frame as it went into the buffers, read as one run of bytes; the plain bytes
// between run marks are taken a stretch at a time.
class CodedReader {
 public:
  CodedReader(const uint8_t* data, int length) : at_(data), end_(data + length) {}
  bool Next(uint8_t& byte) {
    if (at_ == end_) return false;
    byte = *at_++;
    return true;
  }
  // The bytes up to the next run mark, or to the end when there is none.
  std::span<const uint8_t> Plain() {
    const auto* mark = static_cast<const uint8_t*>(std::memchr(at_, kRunMark, end_ - at_));
    const uint8_t* stop = mark != nullptr ? mark : end_;
    const std::span<const uint8_t> plain(at_, stop);
    at_ = stop;
    return plain;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// One plane's part of the frame, decoded straight into screen memory. A garbled plane may
// code more than its area holds: the excess is dropped (the old area held 20,640 bytes,
// of which only the first 19,840 ever reached the screen), and the decoder goes on to the
// plane's end mark so the next plane starts where it should. What is not decoded, as
// after a short file, stays as it was.
class FrameArea {
 public:
  explicit FrameArea(uint8_t* to) : to_(to) {}
  void Put(uint8_t b, int count) {
    const int n = Room(count);
    std::memset(to_ + length_, b, n);
    length_ += n;
  }
  void Put(std::span<const uint8_t> bytes) {
    const int n = Room(bytes.size());
    std::memcpy(to_ + length_, bytes.data(), n);
    length_ += n;
  }

 private:
  int Room(size_t wanted) const {
    return static_cast<int>(std::min<size_t>(wanted, kFramePlaneBytes - length_));
  }
  uint8_t* to_;
  int length_ = 0;
};

// Decodes one plane; false once the coded data has run out.
bool DecodePlane(CodedReader& in, FrameArea& area) {
  uint8_t mark = 0, n = 0, v = 0;
  while (true) {
    area.Put(in.Plain());
    if (!in.Next(mark)) return false;
    if (!in.Next(n)) return false;
    if (n == 0) return true;
    if (!in.Next(v)) return false;
    area.Put(v, n);
  }
}

void LoadFrame(Game& g) {
  const auto file = g.p.files.Read("MORVANT.DAT");
  if (!file || file->size() < 2) return;
  const size_t start = (*file)[0] | ((*file)[1] << 8);
  const int length = ReadCodedFrame(g, *file, start);
  CodedReader in(file->data() + std::min(start, file->size()), length);
  for (int k = 0; k < 4; ++k) {
    FrameArea area(&g.p.video.plane[FilePlane(k)][kFrameOffset]);
    if (!DecodePlane(in, area)) break;
  }
}

// The file fills the buffers plane by plane as it is read; what lies past the four is
// never read at all.
void LoadPictureFile(Game& g, int number) {
  if (number < 1 || number > 3) return;
  auto& buffers = g.dev.pictureBuffer;
  const size_t all = buffers.size() * kPictureBufferBytes;
  size_t at = 0;  // bytes placed, across the buffers
  g.p.files.ReadPieces("MORVANT.PS" + std::to_string(number), [&](platform::Files::Piece piece) {
    while (!piece.empty() && at < all) {
      const size_t offset = at % kPictureBufferBytes;
      const size_t n = std::min(piece.size(), kPictureBufferBytes - offset);
      std::memcpy(buffers[at / kPictureBufferBytes].data() + offset, piece.data(), n);
      piece = piece.subspan(n);
      at += n;
    }
    return at < all;
  });
}

// A page the loaded picture does not hold (the page shift asks for the one just past
// its last) copies nothing: the slot is filled again right after.
void CopyPageToSlot(Game& g, int page, int slot) {
  if (page < 0 || page >= kPicturePages || slot < 0 || slot >= kWorkSlots) return;
  for (int k = 0; k < 4; ++k) {
    const uint8_t* from = g.dev.pictureBuffer[k].data() + page * kPageBytes;
    uint8_t* to = &g.p.video.plane[FilePlane(k)][kWorkOffset + slot * kPageBytes];
    for (int line = 0; line < kSchematicLines; ++line) {
      std::memcpy(to, from, kPageBytes);
      from += kPictureBytesPerLine;
      to += kWorkBytesPerLine;
    }
  }
}

// Bytes past the end of a plane are left out rather than wrapped round. Places apart are
// copied a word at a time: in the sanitizer builds each memcpy of more than 64 bytes is
// checked at many times the cost of the copy, and showing the window alone takes 800.
// Only a copy onto itself needs memmove.
void CopyBytes(Plane& plane, int to, int from, int count) {
  count = std::min({count, platform::kPlaneSize - to, platform::kPlaneSize - from});
  if (count <= 0) return;
  if (to + count > from && from + count > to) {
    std::memmove(&plane[to], &plane[from], count);
    return;
  }
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, &plane[from + i], sizeof word);
    std::memcpy(&plane[to + i], &word, sizeof word);
  }
  for (; i < count; ++i) plane[to + i] = plane[from + i];
}

void ShowWindow(Game& g, int column) {
  for (Plane& plane : g.p.video.plane) {
    for (int line = 0; line < kSchematicLines; ++line) {
      CopyBytes(plane, (kWindowTopLine + line) * platform::kBytesPerLine,
                kWorkOffset + line * kWorkBytesPerLine + column, kWindowBytes);
    }
  }
}

void CopySlot(Game& g, int from, int to) {
  if (from < 0 || from >= kWorkSlots || to < 0 || to >= kWorkSlots) return;
  for (Plane& plane : g.p.video.plane) {
    for (int line = 0; line < kSchematicLines; ++line) {
      const int start = kWorkOffset + line * kWorkBytesPerLine;
      CopyBytes(plane, start + to * kPageBytes, start + from * kPageBytes, kPageBytes);
    }
  }
}

void ShowFrame(Game& g) {
  constexpr int kLine = platform::kBytesPerLine;
  constexpr int kLowerLines = kFrameLines - kUpperFrameLines;
  for (Plane& plane : g.p.video.plane) {
    CopyBytes(plane, 0, kFrameOffset, kUpperFrameLines * kLine);
    CopyBytes(plane, kLowerFrameScreenLine * kLine, kFrameOffset + kUpperFrameLines * kLine,
              kLowerLines * kLine);
  }
}

}  // namespace

void PictureOp(Game& g, int16_t op, int16_t a, int16_t b) {
  switch (op) {
    case kLoadFrame:
      LoadFrame(g);
      return;
    case kLoadPicture:
      LoadPictureFile(g, a);
      return;
    case kCopyPage:
      CopyPageToSlot(g, a, b);
      return;
    case kShowWindow:
      ShowWindow(g, a & 0xFF);
      return;
    case kCopySlot:
      CopySlot(g, a, b);
      return;
    case kShowFrame:
      ShowFrame(g);
      return;
    default:
      return;
  }
}

}  // namespace morvant
