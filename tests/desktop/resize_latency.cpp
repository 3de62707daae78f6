// SPDX-License-Identifier: GPL-3.0-or-later
// A window's new size to the fitted picture on the screen, measured from outside: the
// window titled TITLE is set to 1280 x 960 (twice the picture, pixel-exact) and read back
// as the reference picture; then, N times over, each SIZE (WxH, or "full" for Alt+Enter
// and back) is asked for and the window read back from the X server as fast as it can
// be (with --paced, resting as long as each read took, so that the server, held by
// every read, is free half the time for the game and the window manager), every new
// frame sorted by what it shows:
//   fitted     the picture in the largest 4:3 area of the new size, centred, black around;
//   interim    the same, fitted to a size on the way (a window manager's step);
//   stale      the picture as it was before, whole, where it was (not yet redrawn);
//   cropped    the same, but part of it cut off by the smaller window (or by a window
//              manager's frame made smaller first);
//   stretched  the picture over the whole window, its aspect lost;
//   blank      one colour;
//   other      anything else.
// Prints, per size, the median and largest time to the first fitted frame and how many
// frames of each kind came before it.
//   resize_latency [--paced] TITLE N SIZE...
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "x_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using desktop_test::XDriver;

constexpr int kWidth = 640, kHeight = 480;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What a look at the window reads: three bands across and three down (a whole window
// takes too long to read for every frame), each six pixels thick.
struct Frame {
  struct Band {
    int left, top, columns, rows;
    std::vector<uint32_t> pixels;
    bool operator==(const Band&) const = default;
  };
  int width = 0, height = 0;
  std::vector<Band> bands;
  bool empty() const { return bands.empty(); }
  bool operator==(const Frame&) const = default;
  // The colour at (x, y), when a band holds it.
  std::optional<uint32_t> At(int x, int y) const {
    for (const Band& b : bands) {
      if (x >= b.left && x < b.left + b.columns && y >= b.top && y < b.top + b.rows) {
        return b.pixels[static_cast<size_t>(y - b.top) * b.columns + x - b.left];
      }
    }
    return std::nullopt;
  }
};

// The bands are read with the server held, so that all of them come from one moment.
Frame Read(XDriver& x, Window w) {
  constexpr int kThick = 6;
  Frame f;
  XGrabServer(x.display());
  x.Size(w, f.width, f.height);
  for (int i = 1; i <= 3 && f.width > kThick && f.height > kThick; ++i) {
    Frame::Band across{0, f.height * i / 4, f.width, kThick, {}};
    Frame::Band down{f.width * i / 4, 0, kThick, f.height, {}};
    for (Frame::Band* b : {&across, &down}) {
      b->pixels = x.CaptureArea(w, b->left, b->top, b->columns, b->rows);
      if (b->pixels.empty()) break;
      f.bands.push_back(std::move(*b));
    }
  }
  XUngrabServer(x.display());
  XFlush(x.display());
  if (f.bands.size() != 6) f.bands.clear();
  return f;
}

// Where picture pixel (px, py)'s middle lands in a window of width x height, for a
// picture scaled by sx, sy and placed at (left, top).
struct Placement {
  double left, top, sx, sy;
  static Placement Fitted(int width, int height) {
    const double s = std::min(static_cast<double>(width) / kWidth,
                              static_cast<double>(height) / kHeight);
    return {(width - kWidth * s) / 2, (height - kHeight * s) / 2, s, s};
  }
  static Placement Stretched(int width, int height) {
    return {0, 0, static_cast<double>(width) / kWidth, static_cast<double>(height) / kHeight};
  }
  int X(int px) const { return static_cast<int>(left + (px + 0.5) * sx); }
  int Y(int py) const { return static_cast<int>(top + (py + 0.5) * sy); }
};

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) {
      return false;
    }
  }
  return true;
}

// The picture pixels whose neighbours all share their colour: any sound scaling shows
// that colour in the middle of them, so they tell a placement from another.
struct Sample {
  int px, py;
  uint32_t colour;
};

std::vector<Sample> Samples(const std::vector<uint32_t>& picture) {
  std::vector<Sample> samples;
  for (int py = 2; py < kHeight - 2; py += 3) {
    for (int px = 2; px < kWidth - 2; px += 3) {
      const uint32_t c = picture[py * kWidth + px];
      bool even = true;
      for (int dy = -2; dy <= 2 && even; ++dy) {
        for (int dx = -2; dx <= 2 && even; ++dx) {
          even = picture[(py + dy) * kWidth + px + dx] == c;
        }
      }
      if (even) samples.push_back({px, py, c});
    }
  }
  return samples;
}

// The share of the samples the frame shows as placed, of those that land in its bands;
// `outside` counts those that fall off the window. With `cut`, samples shown black where
// the picture is not are left out and counted there: a window manager that has made the
// frame around the window smaller, and not yet the window, cuts the picture off so.
double Match(const Frame& f, const std::vector<Sample>& samples, const Placement& p, int& outside,
             int* cut = nullptr) {
  int seen = 0, matched = 0;
  outside = 0;
  if (cut) *cut = 0;
  for (const Sample& s : samples) {
    const int x = p.X(s.px), y = p.Y(s.py);
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) {
      ++outside;
      continue;
    }
    const auto shown = f.At(x, y);
    if (!shown) continue;
    if (cut && *shown == 0 && s.colour != 0) {
      ++*cut;
      continue;
    }
    ++seen;
    matched += Near(*shown, s.colour);
  }
  return seen ? static_cast<double>(matched) / seen : 0;
}

// Black around the fitted picture: whatever the bands show beside it.
bool BlackAround(const Frame& f, const Placement& p) {
  const int left = p.X(0) - 2, right = p.X(kWidth - 1) + 2;
  const int top = p.Y(0) - 2, bottom = p.Y(kHeight - 1) + 2;
  for (const Frame::Band& b : f.bands) {
    for (int y = b.top; y < b.top + b.rows; ++y) {
      for (int x = b.left; x < b.left + b.columns; ++x) {
        const bool beside = x < left || x > right || y < top || y > bottom;
        if (beside && *f.At(x, y) != 0) return false;
      }
    }
  }
  return true;
}

bool OneColour(const Frame& f) {
  const uint32_t first = f.bands.front().pixels.front();
  return std::all_of(f.bands.begin(), f.bands.end(), [&](const Frame::Band& b) {
    return std::all_of(b.pixels.begin(), b.pixels.end(), [&](uint32_t c) { return c == first; });
  });
}

std::string Kind(const Frame& f, const std::vector<Sample>& samples, const Placement& before) {
  constexpr double kAlike = 0.97;  // the clock may have ticked meanwhile
  int outside = 0;
  const Placement fitted = Placement::Fitted(f.width, f.height);
  if (Match(f, samples, fitted, outside) >= kAlike && outside == 0 && BlackAround(f, fitted)) {
    return "fitted";
  }
  if (Match(f, samples, before, outside) >= kAlike) return outside ? "cropped" : "stale";
  if (OneColour(f)) return "blank";
  int cut = 0;
  if (Match(f, samples, before, outside, &cut) >= kAlike && cut > 0) return "cropped";
  if (Match(f, samples, Placement::Stretched(f.width, f.height), outside) >= kAlike) {
    return "stretched";
  }
  return "other";
}

struct Outcome {
  std::optional<double> ms;  // to the first fitted frame
  std::optional<double> sizedMs;  // to the first frame at the new size: the server's part
  std::map<std::string, int> before;  // frames of each kind seen before it
  int reads = 0;  // reads of the window, and the time they took
  double readMs = 0;
};

// Watches the window from `start` until it shows the fitted picture at `width` x
// `height`, for up to a second; it was `oldWidth` x `oldHeight` before. Frames of the
// old size showing the old picture come before the server made the change and are not
// counted.
Outcome Watch(XDriver& x, Window w, Clock::time_point start, const std::vector<Sample>& samples,
              int oldWidth, int oldHeight, int width, int height, bool paced) {
  const Placement before = Placement::Fitted(oldWidth, oldHeight);
  Outcome out;
  Frame last;
  while (MsSince(start) < 1000) {
    const auto read = Clock::now();
    Frame f = Read(x, w);
    ++out.reads;
    const double seen = MsSince(start), readMs = MsSince(read);
    out.readMs += readMs;
    const auto rest = [&] {
      if (paced) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(readMs));
    };
    if (f.empty() || f == last) {
      rest();
      continue;
    }
    const std::string kind = Kind(f, samples, before);
    const bool sized = f.width == width && f.height == height;
    if (sized && !out.sizedMs) out.sizedMs = seen;
    if (kind == "fitted" && sized) {
      out.ms = seen;
      return out;
    }
    const bool old = f.width == oldWidth && f.height == oldHeight;
    if (!(old && (kind == "stale" || kind == "fitted"))) {  // else: not yet changed
      ++out.before[kind == "fitted" ? "interim" : kind];
    }
    last = std::move(f);
    rest();
  }
  return out;
}

struct Size {
  std::string name;
  int width = 0, height = 0;  // 0: full screen
};

std::optional<Size> Parse(const std::string& text) {
  if (text == "full") return Size{text};
  int width = 0, height = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  return Size{text, width, height};
}

// The window at 1280 x 960 once it has settled: the reference picture, one colour per
// picture pixel.
std::optional<std::vector<uint32_t>> Reference(XDriver& x, Window w) {
  x.Resize(w, 2 * kWidth, 2 * kHeight);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int width = 0, height = 0;
  const std::vector<uint32_t> shown = x.Capture(w, width, height);
  if (width != 2 * kWidth || height != 2 * kHeight || shown.empty()) return std::nullopt;
  std::vector<uint32_t> picture(kWidth * kHeight);
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) picture[py * kWidth + px] = shown[2 * py * width + 2 * px];
  }
  return picture;
}

// `ms` from the request; `fromSized` from the window's new size to the fitted frame.
void Report(const std::string& name, std::vector<double> ms, std::vector<double> fromSized,
            const std::map<std::string, int>& kinds, int missed, double readMs) {
  std::sort(ms.begin(), ms.end());
  std::sort(fromSized.begin(), fromSized.end());
  std::printf("resize %-9s n=%zu", name.c_str(), ms.size());
  if (!ms.empty()) {
    std::printf(" median %.2f ms max %.2f ms (goal 16.7 ms, ratio of median %.2f, of max %.2f)",
                ms[ms.size() / 2], ms.back(), ms[ms.size() / 2] / 16.7, ms.back() / 16.7);
  }
  if (!fromSized.empty()) {
    std::printf("; from the new size median %.2f ms max %.2f ms", fromSized[fromSized.size() / 2],
                fromSized.back());
  }
  std::printf(" never fitted %d; a read %.1f ms; frames before:", missed, readMs);
  if (kinds.empty()) std::printf(" none");
  for (const auto& [kind, count] : kinds) std::printf(" %s %d", kind.c_str(), count);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bool paced = argc > 1 && std::string(argv[1]) == "--paced";
  if (paced) --argc, ++argv;
  if (argc < 4) {
    std::fprintf(stderr, "usage: resize_latency [--paced] TITLE N SIZE...  (SIZE: WxH or full)\n");
    return 2;
  }
  std::vector<Size> sizes;
  for (int i = 3; i < argc; ++i) {
    auto size = Parse(argv[i]);
    if (!size) {
      std::fprintf(stderr, "not a size: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(*size);
  }
  XDriver x;
  const auto window = x.connected() ? x.FindWindow(argv[1], 10.0) : std::nullopt;
  if (!window) {
    std::fprintf(stderr, "no window titled %s\n", argv[1]);
    return 1;
  }
  const auto picture = Reference(x, *window);
  if (!picture) {
    std::fprintf(stderr, "the window would not take 1280 x 960\n");
    return 1;
  }
  const std::vector<Sample> samples = Samples(*picture);
  const int rounds = std::atoi(argv[2]);
  std::map<std::string, std::vector<double>> times, fromSized;
  std::map<std::string, std::map<std::string, int>> kinds;
  std::map<std::string, int> missed, reads;
  std::map<std::string, double> readMs;
  x.Focus(*window);
  for (int round = 0; round < rounds; ++round) {
    for (const Size& size : sizes) {
      const bool full = size.width == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      int oldWidth = 0, oldHeight = 0;
      x.Size(*window, oldWidth, oldHeight);
      const auto start = Clock::now();
      if (full) {
        x.Tap(XK_Return, {XK_Alt_L});
      } else {
        x.Resize(*window, size.width, size.height);
      }
      const Outcome out = Watch(x, *window, start, samples, oldWidth, oldHeight,
                                full ? DisplayWidth(x.display(), 0) : size.width,
                                full ? DisplayHeight(x.display(), 0) : size.height, paced);
      if (out.ms) {
        times[size.name].push_back(*out.ms);
        if (out.sizedMs) fromSized[size.name].push_back(*out.ms - *out.sizedMs);
      } else {
        ++missed[size.name];
      }
      for (const auto& [kind, count] : out.before) kinds[size.name][kind] += count;
      reads[size.name] += out.reads;
      readMs[size.name] += out.readMs;
      if (full) {  // back from full screen, not measured
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x.Tap(XK_Return, {XK_Alt_L});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    }
  }
  for (const Size& size : sizes) {
    const std::string& n = size.name;
    Report(n, times[n], fromSized[n], kinds[n], missed[n], reads[n] ? readMs[n] / reads[n] : 0);
  }
  return 0;
}
