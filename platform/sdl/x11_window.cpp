/*
 * Sends requests straight to the X server, using the display and window that X11Of finds under the
 * SDL window. When the build has no X11, or the window does not live on it, each function falls
 * through to its fixed answer at the end. The functions that change something only flush Xlib's
 * buffer, so returning true means the request was sent, not that it was carried out.
 */
#include "platform/sdl/x11_window.h"

#include <string>

#include "platform/sdl/x11_handles.h"

namespace platform::sdl {

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xWindow = 0;
  if (X11Of(window, display, xWindow)) {
    // A window manager holds the selection WM_Sn of the screen it manages (ICCCM 2.8).
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    // On screen 0 the selection is WM_S0. Asking for its owner waits for the server's reply,
    // unlike the requests below.
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
  }
#else
  (void)window;
#endif
  return true;
}

void PaintBackgroundBlack(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xWindow = 0;
  if (X11Of(window, display, xWindow)) {
    // This sets an attribute and repaints nothing by itself: the server uses the colour when it
    // next clears or exposes part of the window.
    XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
    XFlush(display);
  }
#else
  (void)window;
#endif
}

bool PlaceWindow(SDL_Window* window, int x, int y, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xWindow = 0;
  if (X11Of(window, display, xWindow)) {
    // Width and height must be above zero: X rejects a zero size, and a negative one would become
    // huge in the cast.
    XMoveResizeWindow(display, xWindow, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XRaiseWindow(display, xWindow);
    XFlush(display);
    return true;
  }
#else
  (void)window, (void)x, (void)y, (void)width, (void)height;
#endif
  return false;
}

bool AskForFullScreen(SDL_Window* window, bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xWindow = 0;
  if (X11Of(window, display, xWindow)) {
    // Zeroed, so data.l[2] stays 0: no second property changes along with full screen.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xWindow;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // asked by an application
    // Sent to the root window with these masks because that is where a window manager listens.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(display);
    return true;
  }
#else
  (void)window, (void)on;
#endif
  return false;
}

}  // namespace platform::sdl
