// Waiting for the display system without asking SDL every few milliseconds. The programs'
// idle reads wait a few milliseconds at a time, hundreds of times a second; a full SDL
// event pump each time costs a dozen system calls and, over a minute of the player
// thinking, more processor than the rest of the game. On X11 we wait on the connection
// itself and pump only when it has news.
#pragma once

#include <functional>

struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

class DisplayWait {
 public:
  // Watches the display connection of `window` where we know how (X11); elsewhere every
  // wait is SDL's own.
  void Attach(SDL_Window* window);
  void Detach();
  // Something of ours may have left news for SDL (a frame shown, a mode changed).
  void MarkStale() { stale_ = true; }
  // Waits up to `ms` milliseconds for an event; afterwards SDL's queue holds whatever
  // the display system had, so it can be read without another pump.
  void Wait(int ms);
  // Whether the display connection holds news SDL has not taken in yet, without waiting
  // and without a round trip to the server (false where we cannot tell).
  bool NewsWaiting() const;
  // SDL takes in what the display system has.
  void Pump();
  // Called with the window's new size as soon as news of it is on the connection (before
  // a pump), or else as SDL takes the news in (before SDL asks the server two questions
  // about it, and a window manager sends several such events): the frame for the new
  // size is on its way a few milliseconds sooner.
  void OnNewSize(std::function<void(int, int)> answer) { onNewSize_ = std::move(answer); }

 private:
  static int SeeXEvent(void* self, SDL_Event* event);
  bool SdlHasEvents() const;
  bool WaitOnConnection(int ms);
  void AnswerNewSize();
  void Answer(int width, int height);

  std::function<void(int, int)> onNewSize_;
  void* xDisplay_ = nullptr;  // Xlib's Display, when the window lives on X11
  unsigned long xWindow_ = 0;
  int fd_ = -1;
  bool stale_ = true;
  unsigned lastPumpMs_ = 0;
};

}  // namespace platform::sdl
