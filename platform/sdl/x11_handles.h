// The X display and window under an SDL window, for the few files that speak to the X
// server themselves. It brings in Xlib, whose macros the rest of the host is kept from.
#pragma once

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

// False where the window does not live on X11.
inline bool X11Of(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return true;
}

}  // namespace platform::sdl
#endif
