// SPDX-License-Identifier: GPL-3.0-or-later
// morvant-icons TITLE.png X Y SIDE OUTDIR SIZE...: the application icon, cut from the
// title picture as the launcher shows it (a SIDE x SIDE square at X, Y) and written as
// OUTDIR/morvant-SIZE.png for each SIZE, and as OUTDIR/morvant.svg. Smaller sizes average
// the pixels they cover, so the locomotive stays legible; larger ones repeat whole
// pixels, as the game's art is meant to be seen. The SVG holds the same pixels as
// rectangles, so that it is the picture itself at any size. OUTDIR/window_icon.inc holds
// the 64-pixel one as C++ bytes, for the window's icon.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
  const unsigned char* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

bool ReadPng(const char* path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

bool WritePng(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

// The square (x0, y0, side) of `from` at `size` x `size`: each output pixel is the mean
// of the source area it covers, weighted by how much of each source pixel it covers.
Picture Scaled(const Picture& from, int x0, int y0, int side, int size) {
  Picture out;
  out.width = out.height = size;
  out.rgb.resize(static_cast<size_t>(size) * size * 3);
  const double step = static_cast<double>(side) / size;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      double sum[3] = {0, 0, 0}, weight = 0;
      const double left = ox * step, top = oy * step;
      for (int sy = static_cast<int>(top); sy < top + step && sy < side; ++sy) {
        const double h = std::min<double>(sy + 1, top + step) - std::max<double>(sy, top);
        for (int sx = static_cast<int>(left); sx < left + step && sx < side; ++sx) {
          const double w = std::min<double>(sx + 1, left + step) - std::max<double>(sx, left);
          const unsigned char* p = from.At(x0 + sx, y0 + sy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * w * h;
          weight += w * h;
        }
      }
      for (int c = 0; c < 3; ++c) {
        out.rgb[(oy * size + ox) * 3 + c] = static_cast<unsigned char>(sum[c] / weight + 0.5);
      }
    }
  }
  return out;
}

// The square as SVG: each run of one colour along a row is a rectangle, grown downwards
// while the rows below repeat it exactly.
std::string Svg(const Picture& from, int x0, int y0, int side) {
  using Run = std::tuple<int, int, unsigned>;  // first column, width, colour
  std::map<Run, int> open;                     // run -> the row it began on
  std::string rects;
  const auto close = [&](const Run& run, int top, int bottom) {
    char rect[96];
    std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n",
                  std::get<0>(run), top, std::get<1>(run), bottom - top, std::get<2>(run));
    rects += rect;
  };
  for (int y = 0; y <= side; ++y) {
    std::map<Run, int> next;
    for (int x = 0; y < side && x < side;) {
      const auto colour = [&](int cx) {
        const unsigned char* p = from.At(x0 + cx, y0 + y);
        return static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
      };
      int end = x + 1;
      while (end < side && colour(end) == colour(x)) ++end;
      const Run run{x, end - x, colour(x)};
      const auto found = open.find(run);
      next[run] = found == open.end() ? y : found->second;
      if (found != open.end()) open.erase(found);
      x = end;
    }
    for (const auto& [run, top] : open) close(run, top, y);
    open = std::move(next);
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) +
         "\" height=\"" + std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(side) + " " +
         std::to_string(side) + "\" shape-rendering=\"crispEdges\">\n" + rects + "</svg>\n";
}

// The pixels as an array initialiser, rows top to bottom, 3 bytes a pixel.
std::string Bytes(const Picture& picture) {
  std::string text = "// Made by morvant-icons from the title picture.\n";
  text += "constexpr int kWindowIconSide = " + std::to_string(picture.width) + ";\n";
  text += "constexpr unsigned char kWindowIcon[] = {";
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    text += (i % 24 == 0 ? "\n    " : " ") + std::to_string(picture.rgb[i]) + ",";
  }
  return text + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s TITLE.png X Y SIDE OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  Picture title;
  if (!ReadPng(argv[1], title)) {
    std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[1]);
    return 1;
  }
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), side = std::atoi(argv[4]);
  if (side <= 0 || x < 0 || y < 0 || x + side > title.width || y + side > title.height) {
    std::fprintf(stderr, "%s: the square %d,%d of %d lies outside the %dx%d picture\n", argv[0],
                 x, y, side, title.width, title.height);
    return 1;
  }
  for (int i = 6; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const std::string path = std::string(argv[5]) + "/morvant-" + argv[i] + ".png";
    if (size <= 0 || !WritePng(path, Scaled(title, x, y, side, size))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  const std::string svg = std::string(argv[5]) + "/morvant.svg";
  std::ofstream out(svg);
  if (!(out << Svg(title, x, y, side)).flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], svg.c_str());
    return 1;
  }
  constexpr int kWindowIconSize = 64;
  const std::string inc = std::string(argv[5]) + "/window_icon.inc";
  std::ofstream bytes(inc);
  if (!(bytes << Bytes(Scaled(title, x, y, side, kWindowIconSize))).flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], inc.c_str());
    return 1;
  }
  return 0;
}
