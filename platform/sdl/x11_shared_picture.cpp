#include "platform/sdl/x11_shared_picture.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/sdl/x11_handles.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

struct SharedPicture::X {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  size_t screenBytes = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
};

namespace {

// An attach the server refuses (a server on another machine cannot see our memory)
// comes back as an X error, after the call.
bool attachRefused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

// Only a server on this machine can see our memory; one elsewhere might even find a
// segment of its own under the same number.
bool Local(Display* display) {
  const std::string name = DisplayString(display);
  return name.rfind(':', 0) == 0 || name.rfind("unix:", 0) == 0;
}

bool OursArePixelsOf(Display* display, const XWindowAttributes& a) {
  const uint32_t one = 1;
  const bool littleEndian = *reinterpret_cast<const uint8_t*>(&one) == 1;
  // SDL may choose a DirectColor visual (for gamma ramps); its colour map is then a
  // straight ramp, so the pixels mean what they do under TrueColor.
  const int kind = a.visual->c_class;
  return (a.depth == 24 || a.depth == 32) && (kind == TrueColor || kind == DirectColor) &&
         a.visual->red_mask == 0xFF0000 && a.visual->green_mask == 0xFF00 &&
         a.visual->blue_mask == 0xFF &&
         ImageByteOrder(display) == (littleEndian ? LSBFirst : MSBFirst);
}

}  // namespace

std::unique_ptr<SharedPicture> SharedPicture::ForWindow(SDL_Window* window) {
  auto x = std::make_unique<X>();
  if (!X11Of(window, x->display, x->window)) return nullptr;
  XWindowAttributes a;
  if (!Local(x->display) || !XShmQueryExtension(x->display) ||
      !XGetWindowAttributes(x->display, x->window, &a) ||
      !OursArePixelsOf(x->display, a)) {
    return nullptr;
  }
  x->visual = a.visual;
  x->depth = a.depth;
  x->screenBytes = static_cast<size_t>(WidthOfScreen(a.screen)) * HeightOfScreen(a.screen) * 4;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  std::unique_ptr<SharedPicture> picture(new SharedPicture(std::move(x)));
  // One try at the start: a server that will not share memory says so now, and the host
  // goes SDL's way instead.
  if (!picture->Attach(picture->x_->screenBytes)) return nullptr;
  return picture;
}

SharedPicture::SharedPicture(std::unique_ptr<X> x) : x_(std::move(x)) {}

SharedPicture::~SharedPicture() {
  Detach();
  if (x_->gc) XFreeGC(x_->display, x_->gc);
  XFlush(x_->display);
}

// The segment is marked for removal as soon as both sides hold it, so that it goes with
// the program however the program ends. Only we may read or write it (the server checks
// the permission against our credentials).
bool SharedPicture::Attach(size_t bytes) {
  XShmSegmentInfo& s = x_->segment;
  s.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.shmid < 0) return false;
  void* at = shmat(s.shmid, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(s.shmid, IPC_RMID, nullptr);
    return false;
  }
  s.shmaddr = static_cast<char*>(at);
  s.readOnly = True;  // the server only reads it
  XSync(x_->display, False);
  attachRefused = false;
  auto before = XSetErrorHandler(NoteRefusal);
  const bool sent = XShmAttach(x_->display, &s);
  XSync(x_->display, False);
  XSetErrorHandler(before);
  shmctl(s.shmid, IPC_RMID, nullptr);
  if (!sent || attachRefused) {
    shmdt(s.shmaddr);
    s = {};
    return false;
  }
  pixels_ = reinterpret_cast<uint32_t*>(s.shmaddr);
  bytes_ = bytes;
  return true;
}

void SharedPicture::Detach() {
  if (x_->image) XDestroyImage(x_->image);  // the header only: the pixels are the segment's
  x_->image = nullptr;
  if (!pixels_) return;
  XShmDetach(x_->display, &x_->segment);
  XSync(x_->display, False);
  shmdt(x_->segment.shmaddr);
  x_->segment = {};
  pixels_ = nullptr;
  bytes_ = 0;
  width_ = height_ = 0;
}

bool SharedPicture::Size(int width, int height) {
  if (width == width_ && height == height_ && x_->image) return true;
  const size_t needed = static_cast<size_t>(width) * height * 4;
  if (needed > bytes_) {
    Detach();
    if (!Attach(std::max(needed, x_->screenBytes))) return false;
  }
  if (x_->image) XDestroyImage(x_->image);
  x_->image = XShmCreateImage(x_->display, x_->visual, x_->depth, ZPixmap, x_->segment.shmaddr,
                              &x_->segment, width, height);
  if (!x_->image || x_->image->bits_per_pixel != 32 || x_->image->bytes_per_line != width * 4) {
    Detach();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void SharedPicture::Send(const PictureRect& r) {
  const int left = std::max(r.x, 0), top = std::max(r.y, 0);
  const int right = std::min(r.x + r.w, width_), bottom = std::min(r.y + r.h, height_);
  if (!x_->image || right <= left || bottom <= top) return;
  XShmPutImage(x_->display, x_->window, x_->gc, x_->image, left, top, left, top,
               static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
  XSync(x_->display, False);
}

#else

struct SharedPicture::X {};
std::unique_ptr<SharedPicture> SharedPicture::ForWindow(SDL_Window*) { return nullptr; }
SharedPicture::SharedPicture(std::unique_ptr<X> x) : x_(std::move(x)) {}
SharedPicture::~SharedPicture() = default;
bool SharedPicture::Attach(size_t) { return false; }
void SharedPicture::Detach() {}
bool SharedPicture::Size(int, int) { return false; }
void SharedPicture::Send(const PictureRect&) {}

#endif

}  // namespace platform::sdl
