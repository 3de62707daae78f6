// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_driver.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

namespace desktop_test {
namespace {

// Looks at the window itself before its children, depth first, so the outermost match wins. A
// window with the right name that is not viewable does not end the search: its children are still
// tried.
std::optional<Window> Search(Display* d, Window w, const std::string& title) {
  char* name = nullptr;
  bool match = XFetchName(d, w, &name) && name && title == name;
  if (name) XFree(name);
  XWindowAttributes attributes;
  // IsViewable means that the window and its ancestors are all mapped, so a window created but not
  // yet shown is passed over.
  if (match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable) {
    return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::optional<Window> found;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = Search(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

// A failed request (reading pixels off the screen, a window that just went away) makes
// the call answer something no check accepts, instead of ending the test process.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// An X server that resets after its last client left refuses connections for a moment.
XDriver::XDriver() {
  // Xlib keeps one error handler for the whole process, not one per connection. Its default
  // handler prints the error and exits.
  XSetErrorHandler(IgnoreError);
  // At most 100 tries 20 ms apart, about two seconds; after that display_ stays null and
  // connected() is false.
  for (int attempt = 0; attempt < 100 && !display_; ++attempt) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

XDriver::~XDriver() {
  if (display_) XCloseDisplay(display_);
}

std::optional<Window> XDriver::FindWindow(const std::string& title, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    XSync(display_, False);
    // The search comes before the deadline check, so there is always one look even with `seconds`
    // 0, which is how WindowExists asks.
    if (auto w = Search(display_, DefaultRootWindow(display_), title)) return w;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void XDriver::Size(Window w, int& width, int& height) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, w, &attributes);
  width = attributes.width;
  height = attributes.height;
}

void XDriver::Resize(Window w, int width, int height) {
  XMoveResizeWindow(display_, w, 0, 0, width, height);  // all of it on the screen
  XSync(display_, False);
}

void XDriver::Focus(Window w) {
  XSetInputFocus(display_, w, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// XTest takes key codes, so the keysym goes through the server's keyboard map; a shifted character
// needs its Shift passed to Tap as a modifier. Nothing is flushed here: the callers sync. The last
// argument is a delay in ms, and CurrentTime is 0.
void XDriver::Key(KeySym keysym, bool down) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
}

void XDriver::Tap(KeySym keysym, const std::vector<KeySym>& modifiers) {
  // With Left and Control_L the order is Control down, Left down, Left up, Control up, so both
  // events of the key carry the modifier.
  for (KeySym m : modifiers) Key(m, true);
  Key(keysym, true);
  Key(keysym, false);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Key(*m, false);
  XSync(display_, False);
}

void XDriver::Hold(KeySym keysym, double seconds) {
  Key(keysym, true);
  // Sends the press before the sleep; left in Xlib's output buffer, it could reach the server
  // together with the release.
  XSync(display_, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  Key(keysym, false);
  XSync(display_, False);
}

void XDriver::MovePointer(Window w, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child;
  // XTest moves the pointer in root coordinates: with the window's inside at (100, 50), the point
  // (10, 20) becomes (110, 70).
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  XSync(display_, False);
}

void XDriver::Button(unsigned button, bool down) {
  XTestFakeButtonEvent(display_, button, down, CurrentTime);
  XSync(display_, False);
}

void XDriver::Click(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

void XDriver::RequestClose(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display_, w, False, NoEventMask, &e);
  XSync(display_, False);
}

bool XDriver::WindowManagerRuns() {
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

uint32_t XDriver::PixelAt(Window w, int x, int y) {
  XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFFu;  // no colour of ours: a read that failed never matches
  // The mask keeps a real pixel at 0xFFFFFF or below, so even white differs from the failure
  // value.
  auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixel;
}

std::vector<uint32_t> XDriver::Capture(Window w, int& width, int& height, int top, int rows) {
  Size(w, width, height);
  // A negative count means everything from `top` down: height 400 and top 100 give 300 rows.
  if (rows < 0) rows = height - top;
  if (top < 0 || rows <= 0 || top + rows > height) return {};
  return CaptureArea(w, 0, top, width, rows);
}

std::vector<uint32_t> XDriver::CaptureArea(Window w, int left, int top, int width, int rows) {
  if (left < 0 || top < 0 || width <= 0 || rows <= 0) return {};
  // The server refuses a rectangle that leaves the window or the screen; IgnoreError lets that
  // come back as a null image, and the caller gets an empty vector.
  XImage* image = XGetImage(display_, w, left, top, width, rows, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
  // The usual 24-bit screen keeps a pixel in 32 bits, least significant byte first as
  // this machine does: those rows are copied as they stand, fast enough to watch a window
  // frame by frame. Anything else goes through Xlib pixel by pixel.
  const bool plain = std::endian::native == std::endian::little &&
                     image->byte_order == LSBFirst && image->bits_per_pixel == 32 &&
                     image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                     image->blue_mask == 0xFF;
  for (int y = 0; y < rows; ++y) {
    uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
    if (plain) {
      // Rows in the image start bytes_per_line apart, which may include padding, while the output
      // is packed at `width` pixels a row.
      std::memcpy(out, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                  static_cast<size_t>(width) * 4);
      // The fourth byte carries no colour and its value is not defined; cleared, equal pictures
      // compare equal.
      for (int x = 0; x < width; ++x) out[x] &= 0xFFFFFFu;
      continue;
    }
    for (int x = 0; x < width; ++x) out[x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace desktop_test
