#include "platform/sdl/display_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>

namespace platform::sdl {
namespace {

// SDL also does things of its own during a pump (screen saver, signals turned into a
// quit); a pump at least this often keeps them going when nothing else happens.
constexpr unsigned kPumpAtLeastEveryMs = 100;

}  // namespace

void DisplayWait::Attach(SDL_Window* window) {
  Detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    xDisplay_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#endif
}

void DisplayWait::Detach() {
  xDisplay_ = nullptr;
  fd_ = -1;
  stale_ = true;
}

bool DisplayWait::SdlHasEvents() const {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void DisplayWait::Pump() {
  SDL_PumpEvents();
  lastPumpMs_ = SDL_GetTicks();
  stale_ = false;
}

void DisplayWait::Wait(int ms) {
  if (fd_ < 0) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  if (SdlHasEvents()) return;
  if (stale_ || SDL_GetTicks() - lastPumpMs_ >= kPumpAtLeastEveryMs) {
    Pump();
    if (SdlHasEvents()) return;
  }
  if (WaitOnConnection(ms)) Pump();
}

bool DisplayWait::NewsWaiting() const {
  if (fd_ < 0) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (QLength(static_cast<Display*>(xDisplay_)) > 0) return true;
#endif
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// True when the connection has something to read (or the wait was interrupted, perhaps
// by the signal that asks us to quit): then it is worth a pump.
bool DisplayWait::WaitOnConnection(int ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Events Xlib has already read wait in its own queue, not on the socket.
  if (QLength(static_cast<Display*>(xDisplay_)) > 0) return true;
#endif
  pollfd p{fd_, POLLIN, 0};
  int ready = poll(&p, 1, ms);
  return ready != 0 && !(ready < 0 && errno != EINTR);
}

}  // namespace platform::sdl
