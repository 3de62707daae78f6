// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "game/devices/colours.h"

namespace morvant::layout {

namespace {

// Writes a w x h RGB PNG whose pixel (x, y) `pixel` gives.
template <typename PixelAt>
bool WriteRgb(const std::string& path, int w, int h, PixelAt pixel) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handlers given, libpng reports a failure in the calls below by jumping back to
  // setjmp, which then returns nonzero and enters this cleanup. png is tested first because
  // png_jmpbuf needs a valid struct.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::array<uint8_t, 3> rgb = pixel(x, y);
      for (int k = 0; k < 3; ++k) row[size_t(x) * 3 + k] = rgb[k];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Canvas& c, int scale) {
  return WriteRgb(path, c.width * scale, c.height * scale, [&](int x, int y) {
    // Integer division repeats one canvas pixel over scale x scale output pixels; the mask keeps
    // the palette index within 0 to 15.
    const uint8_t* rgb = kGameColours[c.Get(x / scale, y / scale) & 15];
    std::array<uint8_t, 3> out{};
    // Stretches 0..63 to 0..255, adding 31 to round to the nearest value: 63 gives 255, 32 gives
    // 130.
    for (int k = 0; k < 3; ++k) out[k] = uint8_t((rgb[k] * 255 + 31) / 63);
    return out;
  });
}

bool WritePng(const std::string& path, const RgbImage& image, int scale) {
  return WriteRgb(path, image.width * scale, image.height * scale, [&](int x, int y) {
    // Rows follow one another without padding. With width 10 and scale 2, output pixel (7, 4)
    // reads source pixel (3, 2) at byte (2 * 10 + 3) * 3 = 69.
    const size_t i = (size_t(y / scale) * image.width + x / scale) * 3;
    return std::array<uint8_t, 3>{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
  });
}

}  // namespace morvant::layout
