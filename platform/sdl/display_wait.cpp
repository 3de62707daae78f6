#include "platform/sdl/display_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>

#include "platform/sdl/x11_handles.h"

namespace platform::sdl {
namespace {

// SDL also does things of its own during a pump (screen saver, signals turned into a
// quit); a pump at least this often keeps them going when nothing else happens.
constexpr unsigned kPumpAtLeastEveryMs = 100;

}  // namespace

void DisplayWait::Attach(SDL_Window* window) {
  Detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xWindow = 0;
  if (X11Of(window, display, xWindow)) {
    xDisplay_ = display;
    xWindow_ = xWindow;
    fd_ = ConnectionNumber(display);
    // Every X event is shown to us as SDL takes it, before SDL's own questions to the
    // server about it; none of them goes into SDL's queue.
    SDL_SetEventFilter(SeeXEvent, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
#endif
}

void DisplayWait::Detach() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (xDisplay_) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
  }
#endif
  xDisplay_ = nullptr;
  xWindow_ = 0;
  fd_ = -1;
  stale_ = true;
}

bool DisplayWait::SdlHasEvents() const {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void DisplayWait::Pump() {
  AnswerNewSize();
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

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct LastSize {
  Window window;
  int width = 0, height = 0;
};

// The size an event gives the window, when it is one that does.
bool NoteSize(const XEvent& e, LastSize& last) {
  if (e.type != ConfigureNotify || e.xconfigure.window != last.window) return false;
  last.width = e.xconfigure.width;
  last.height = e.xconfigure.height;
  return true;
}

// Looks at every event in Xlib's queue and takes none out.
Bool NoteSizeInQueue(Display*, XEvent* e, XPointer arg) {
  NoteSize(*e, *reinterpret_cast<LastSize*>(arg));
  return False;
}

}  // namespace
#endif

int DisplayWait::SeeXEvent(void* self, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
#if defined(SDL_VIDEO_DRIVER_X11)
  auto* wait = static_cast<DisplayWait*>(self);
  const SDL_SysWMmsg* msg = event->syswm.msg;
  LastSize last{wait->xWindow_};
  if (msg && msg->subsystem == SDL_SYSWM_X11 && NoteSize(msg->msg.x11.event, last)) {
    wait->Answer(last.width, last.height);
  }
#else
  (void)self;
#endif
  return 0;
}

void DisplayWait::AnswerNewSize() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!onNewSize_ || !xDisplay_) return;
  auto* display = static_cast<Display*>(xDisplay_);
  if (XEventsQueued(display, QueuedAfterReading) == 0) return;
  LastSize last{xWindow_};
  XEvent unused;
  XCheckIfEvent(display, &unused, NoteSizeInQueue, reinterpret_cast<XPointer>(&last));
  if (last.width > 0 && last.height > 0) Answer(last.width, last.height);
#endif
}

void DisplayWait::Answer(int width, int height) {
  if (!onNewSize_) return;
  const auto answer = onNewSize_;  // the answer may give up answering
  answer(width, height);
}

}  // namespace platform::sdl
