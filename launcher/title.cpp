// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/title.h"

#include <algorithm>
#include <memory>

#include "platform/platform.h"

namespace morvant {

const std::array<platform::Rgb6, 32> kTitleColours = {{
    {0, 0, 0},
    {0, 29, 0},
    {0, 45, 0},
    {0, 63, 0},
    {0, 0, 49},
    {35, 35, 63},
    {63, 34, 0},
    {63, 57, 0},
    {31, 0, 0},
    {60, 0, 63},
    {44, 41, 27},
    {50, 50, 50},
    {25, 25, 25},
    {63, 38, 38},
    {63, 0, 0},
    {63, 63, 63},
    // Page 1 stays black: the picture is drawn while it is shown.
}};

namespace {

constexpr double kTitleHoldSeconds = 1.5;
constexpr int kBackground = 1;

// Where the picture's rows stand on the screen: byte offsets into a plane.
struct Band {
  size_t from;  // offset in the decoded plane
  size_t to;    // offset in display memory
  size_t bytes;
};
constexpr Band kBands[] = {
    {0, 59 * 80, 51 * 80},          // picture rows 0-50 on screen rows 59-109
    {51 * 80, 139 * 80, 241 * 80},  // rows 51-291 on 139-379
    {292 * 80, 418 * 80, 38 * 80},  // rows 292-329 on 418-455
};

void FillScreen(platform::Video& video, int colour) {
  for (int p = 0; p < 4; ++p) {
    const uint8_t bits = (colour >> p) & 1 ? 0xFF : 0x00;
    std::fill_n(video.plane[p].begin(), platform::kVisibleBytes, bits);
  }
}

// The first decoded plane carries the value-8 bits, so it goes to display plane 3.
void CopyPlanes(const TitlePlanes& planes, platform::Video& video) {
  for (int k = 0; k < 4; ++k) {
    auto& target = video.plane[3 - k];
    for (const Band& band : kBands) {
      std::copy_n(planes[k].begin() + band.from, band.bytes, target.begin() + band.to);
    }
  }
}

// A key read that finds nothing waits for input, up to the end of the hold or a quarter
// of a second, so this loop neither spins nor wakes hundreds of times a second.
void HoldTitle(platform::Platform& p) {
  constexpr double kLook = 0.25;
  const double until = p.Now() + kTitleHoldSeconds;
  for (double now = p.Now(); now < until; now = p.Now()) {
    if (!p.WaitForKey(std::min(kLook, until - now)).empty()) return;
  }
}

}  // namespace

size_t DecodeTitlePlane(std::span<const uint8_t> code, size_t pos, TitlePlane& plane) {
  size_t out = 0;
  // Output past the plane's end is counted but not written; no position beyond the
  // plane is ever formed.
  auto emit = [&](uint8_t value, size_t count) {
    if (out < plane.size())
      std::fill_n(plane.begin() + out, std::min(count, plane.size() - out), value);
    out += count;
  };
  while (pos < code.size()) {
    const uint8_t b = code[pos++];
    if (b != kTitleRunMark) {
      emit(b, 1);
      continue;
    }
    if (pos >= code.size()) break;
    const uint8_t count = code[pos++];
    if (count == 0) break;  // end of this plane
    if (pos >= code.size()) break;
    emit(code[pos++], count);
  }
  return pos;
}

void DecodeTitle(std::span<const uint8_t> file, TitlePlanes& planes) {
  const std::span<const uint8_t> code = file.first(std::min(file.size(), kTitleFileLimit));
  size_t pos = 0;
  for (TitlePlane& plane : planes) pos = DecodeTitlePlane(code, pos, plane);
}

bool ShowTitle(platform::Platform& p) {
  p.SetColourPaging(true);
  p.SetDacBlock(0, kTitleColours.data(), static_cast<int>(kTitleColours.size()));
  p.SelectColourPage(1);
  FillScreen(p.video, kBackground);
  p.Present();

  const auto file = p.files.ReadStart("MORVANT.HDR", kTitleFileLimit);
  if (!file) return false;
  auto planes = std::make_unique<TitlePlanes>();
  DecodeTitle(*file, *planes);
  CopyPlanes(*planes, p.video);

  p.SelectColourPage(0);
  p.Present();
  HoldTitle(p);
  return true;
}

}  // namespace morvant
