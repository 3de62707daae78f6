#include "game/devices/pictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"

namespace morvant {
namespace {

constexpr int kFrameCodedMax = 60000;
constexpr int kFramePlaneBytes = kFrameLines * platform::kBytesPerLine;  // 19,840
constexpr int kFrameAreaBytes = 20640;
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

// Reads the coded frame back out of the buffers as one run of bytes.
class CodedReader {
 public:
  CodedReader(const Game& g, int length) : g_(g), length_(length) {}
  bool Next(uint8_t& byte) {
    if (pos_ >= length_) return false;
    byte = g_.dev.pictureBuffer[pos_ / kPictureBufferBytes][pos_ % kPictureBufferBytes];
    ++pos_;
    return true;
  }

 private:
  const Game& g_;
  int length_;
  int pos_ = 0;
};

struct FrameArea {
  std::array<uint8_t, kFrameAreaBytes> bytes{};
  int length = 0;
  // A garbled plane may code more than its area holds: the excess is dropped, and the
  // decoder goes on to the plane's end mark so the next plane starts where it should.
  void Put(uint8_t b, int count) {
    const int n = std::min(count, kFrameAreaBytes - length);
    if (n <= 0) return;
    std::memset(bytes.data() + length, b, n);
    length += n;
  }
};

// Decodes one plane; false once the coded data has run out.
bool DecodePlane(CodedReader& in, FrameArea& area) {
  uint8_t b = 0, n = 0, v = 0;
  while (in.Next(b)) {
    if (b != kRunMark) {
      area.Put(b, 1);
      continue;
    }
    if (!in.Next(n)) return false;
    if (n == 0) return true;
    if (!in.Next(v)) return false;
    area.Put(v, n);
  }
  return false;
}

void LoadFrame(Game& g) {
  const auto file = g.p.files.Read("MORVANT.DAT");
  if (!file || file->size() < 2) return;
  const size_t start = (*file)[0] | ((*file)[1] << 8);
  CodedReader in(g, ReadCodedFrame(g, *file, start));
  auto areas = std::make_unique<std::array<FrameArea, 4>>();
  for (FrameArea& area : *areas) {
    if (!DecodePlane(in, area)) break;
  }
  // Only what was decoded reaches the screen memory: a short file leaves the rest as it
  // was.
  for (int k = 0; k < 4; ++k) {
    const FrameArea& area = (*areas)[k];
    std::memcpy(&g.p.video.plane[FilePlane(k)][kFrameOffset], area.bytes.data(),
                std::min(area.length, kFramePlaneBytes));
  }
}

void LoadPictureFile(Game& g, int number) {
  if (number < 1 || number > 3) return;
  const auto file = g.p.files.Read("MORVANT.PS" + std::to_string(number));
  if (!file) return;
  size_t from = 0;
  for (auto& buffer : g.dev.pictureBuffer) {
    const size_t n = std::min<size_t>(file->size() - from, kPictureBufferBytes);
    if (n == 0) break;  // an empty file has no data pointer to copy from
    std::memcpy(buffer.data(), file->data() + from, n);
    from += n;
  }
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

// Bytes past the end of a plane are left out rather than wrapped round.
void CopyBytes(Plane& plane, int to, int from, int count) {
  count = std::min({count, platform::kPlaneSize - to, platform::kPlaneSize - from});
  if (count > 0) std::memmove(&plane[to], &plane[from], count);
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
