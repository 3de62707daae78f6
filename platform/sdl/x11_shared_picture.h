// The window's pixels in memory shared with a local X server, drawn into by the host and
// sent to the window a band at a time. SDL's own window surface is made afresh at every
// new window size, and fresh memory costs the program and the server a page fault per
// page at the first frame: a resize then took more than a frame. This one is made once,
// big enough for the screen, and only as much of it as the window uses is ever touched;
// pages once touched stay, so that after the first time a window grows (or goes full
// screen) to a size, growing to it again costs no fresh memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/window/picture_fit.h"

struct SDL_Window;

namespace platform::sdl {

class SharedPicture {
 public:
  // Null where it cannot be had: not X11, a remote server, no MIT-SHM, or a visual
  // whose pixels are not ours (8-bit red, green and blue in a 32-bit word).
  static std::unique_ptr<SharedPicture> ForWindow(SDL_Window* window);
  ~SharedPicture();
  SharedPicture(const SharedPicture&) = delete;
  SharedPicture& operator=(const SharedPicture&) = delete;

  // Room for the window at width x height, its rows `width` pixels apart. What the
  // pixels held before is gone. False when the memory cannot be had.
  bool Size(int width, int height);
  uint32_t* pixels() const { return pixels_; }
  // The size last given (0 x 0 before any, or after one that failed).
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return width_; }

  // The rectangle shown in the window; back when the server has taken it, so that the
  // pixels may be drawn into again.
  void Send(const PictureRect& r);

 private:
  struct X;
  explicit SharedPicture(std::unique_ptr<X> x);
  bool Attach(size_t bytes);
  void Detach();

  std::unique_ptr<X> x_;
  uint32_t* pixels_ = nullptr;
  size_t bytes_ = 0;  // of the segment
  int width_ = 0, height_ = 0;
};

}  // namespace platform::sdl
