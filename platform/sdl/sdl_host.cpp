#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_window.h"
#include "platform/video.h"

namespace platform::sdl {
namespace {

constexpr char kTitle[] = "MORVANT";

// The software renderer keeps the whole picture path in our own memory: no GPU context,
// no driver threads, and a 640 x 480 picture at a few frames a second costs little
// processor. A player may still choose another one through SDL_RENDER_DRIVER.
void PreferSoftwareRendering() {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // Otherwise SDL may build the window surface on a GPU renderer behind our back.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Without a display SDL would fall back on drivers that show nothing (offscreen, dummy)
// and the game would run unseen. Only drivers that put a picture in front of the player
// are tried, unless the player names one in SDL_VIDEODRIVER.
void AllowOnlyVisibleDrivers() {
  std::string visible;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    visible += (visible.empty() ? "" : ",") + name;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, visible.c_str(), SDL_HINT_DEFAULT);
}

void ReportNoWindow(const char* what) {
  std::fprintf(stderr, "%s: %s", what, SDL_GetError());
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, " (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

int ButtonBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

HostEvent KeyEvent(KeyStroke k) {
  HostEvent e;
  e.type = HostEvent::Type::Key;
  e.key = k;
  return e;
}

}  // namespace

SdlHost::SdlHost(const DesktopOptions& options)
    : start_(std::chrono::steady_clock::now()), options_(options), scaling_(options.scaling) {
  audio_.SetGain(SoundGain(options_));
  // Our programs have an ordinary main; SDL must not expect its own.
  SDL_SetMainReady();
  auto wall = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction =
      std::chrono::duration<double>(wall - std::chrono::system_clock::from_time_t(t)).count();
  startTimeOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction;
  startDate_ = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

SdlHost::~SdlHost() {
  CloseScreen();
  audio_.Close();
  SDL_Quit();
}

// The game's time leaves out every moment the host held it.
double SdlHost::Now() { return pause_.Now(RealNow()); }

bool SdlHost::PollEvent(HostEvent& event) {
  SDL_Event e;
  while (events_.Empty() && window_ && NextSdlEvent(e)) TakeIn(e);
  HoldWhileShown();
  EndFlashIfDue();
  return events_.Take(event);
}

// Asking the display system for news costs a dozen system calls. A wait has just asked,
// and so has a read a moment ago: then the read only looks at what SDL holds. (What
// comes meanwhile ends the next wait at once.)
bool SdlHost::NextSdlEvent(SDL_Event& e) {
  constexpr double kAskAtMostEverySeconds = 0.004;
  const double now = Now();
  if (now - lastAsked_ < kAskAtMostEverySeconds) {
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
  }
  lastAsked_ = now;
  return SDL_PollEvent(&e) == 1;
}

void SdlHost::Idle(double seconds) {
  if (events_.Empty()) WaitForEvent(seconds, true);
}

void SdlHost::Sleep(double seconds) {
  const double deadline = Now() + seconds;
  for (double left = seconds; left > 0; left = deadline - Now()) WaitForEvent(left, false);
}

// Waits are in whole milliseconds. An idle read may round its wait up (it only has to
// end soon after an event); a sleep must not overrun its deadline, so it sleeps the
// last fraction of a millisecond without watching for events.
void SdlHost::WaitForEvent(double seconds, bool roundUp) {
  if (seconds <= 0) return;
  double ms = seconds * 1000.0;
  int wait = static_cast<int>(roundUp ? std::ceil(ms) : std::floor(ms));
  // The screenshot's flash ends on time even while the game waits long.
  if (const double flash = UntilFlashEnds(); flash >= 0) {
    wait = std::min(wait, static_cast<int>(std::ceil(flash * 1000.0)));
  }
  if (!window_ || wait <= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return;
  }
  wait_.Wait(wait);
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) TakeIn(e);
  lastAsked_ = Now();
  HoldWhileShown();
  EndFlashIfDue();
}

void SdlHost::TakeIn(const SDL_Event& e) {
  switch (e.type) {
    // With the close box answered as a window event, this is a signal (SIGTERM, SIGINT)
    // or the session ending: nobody is there to answer a question.
    case SDL_QUIT:
      Apply({false, true, -1});
      break;
    case SDL_KEYDOWN:
      OnKeyDown(e.key);
      break;
    case SDL_TEXTINPUT:
      OnText(e.text);
      break;
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (OnOverlayClick(e.button.x, e.button.y, ButtonBit(e.button.button))) break;
      MovePointer(e.button.x, e.button.y);
      events_.Buttons(events_.buttons() | ButtonBit(e.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      MovePointer(e.button.x, e.button.y);
      events_.Buttons(events_.buttons() & ~ButtonBit(e.button.button));
      break;
    case SDL_WINDOWEVENT:
      TakeInWindowEvents(e.window);
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device; the platform is asked for the picture again.
      if (texture_) SDL_DestroyTexture(texture_);
      ReleaseIntermediate();
      ReleaseFitted();
      if (CreateTexture()) Redraw();
      break;
    case SDL_RENDER_TARGETS_RESET:
      intermediateCurrent_ = false;
      Redraw();
      break;
    default:
      OnControllerEvent(e);
      break;
  }
}

void SdlHost::OnKeyDown(const SDL_KeyboardEvent& e) {
  lastKeyRepeat_ = e.repeat != 0;
  lastKeyMod_ = e.keysym.mod;
  if (IsFullScreenToggle(e.keysym.scancode, e.keysym.mod)) {
    if (!e.repeat) ToggleFullScreen();
    return;
  }
  if (OnHostKey(e)) return;
  if (auto k = KeyForScancode(e.keysym.scancode, e.keysym.mod)) {
    k->repeat = lastKeyRepeat_;
    events_.Push(KeyEvent(*k));
  }
}

void SdlHost::OnText(const SDL_TextInputEvent& e) {
  // Alt with a letter gives no character on a PC. Only the left Alt: the right one is
  // AltGr on many layouts and types characters of its own.
  if ((lastKeyMod_ & KMOD_LALT) || overlay_.HoldsGame()) return;
  for (KeyStroke k : KeysForText(e.text)) {
    k.repeat = lastKeyRepeat_;
    events_.Push(KeyEvent(k));
  }
}

// A resize comes as several window events at once (resized, size changed, exposed): the
// ones already waiting are taken together and answered by one redraw.
bool SdlHost::TakeInWindowEvents(const SDL_WindowEvent& first) {
  bool redraw = OnWindowEvent(first);
  SDL_Event more;
  while (SDL_PeepEvents(&more, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
    redraw = OnWindowEvent(more.window) || redraw;
  }
  // Whatever the window went through, its next frame is drawn whole.
  pictureCurrent_ = false;
  if (redraw) Redraw();
  return redraw;
}

// A frame made for the window's old size would show cropped in a window the server has
// just resized (nothing else answers a resize without a window manager): the size
// change, when it has already come, is taken in first and the frame drawn for the new
// size. A look at the connection, not a question to the server, so it costs little.
bool SdlHost::CatchUpWithWindow() {
  if (!wait_.NewsWaiting()) return false;
  wait_.Pump();
  lastAsked_ = Now();
  SDL_Event e;
  bool redrawn = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
    redrawn = TakeInWindowEvents(e.window) || redrawn;
  }
  return redrawn;
}

// Whether the window must be drawn again.
bool SdlHost::OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    // The core shows a frame only when the picture changes, so whatever uncovers or
    // resizes the window is answered from the texture we already have.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    // A button released outside the window is never reported; it must not stay held.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      events_.Buttons(0);
      Apply(overlay_.FocusLost());
      return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Apply(overlay_.FocusGained());
      return false;
    // The close box and Alt+F4 ask first while an assignment runs.
    case SDL_WINDOWEVENT_CLOSE:
      Apply(overlay_.CloseRequested(assignmentRunning_));
      return false;
    case SDL_WINDOWEVENT_MOVED:
      if (!FullScreen()) {
        WindowPlace place;
        SDL_GetWindowPosition(window_, &place.x, &place.y);
        SDL_GetWindowSize(window_, &place.width, &place.height);
        windowed_ = place;
      }
      return false;
    default:
      return false;
  }
}

// SDL gives the pointer in window points; over the black border around the picture it
// maps to the picture's nearest edge.
void SdlHost::MovePointer(int wx, int wy) {
  int x = 0, y = 0;
  WindowToPicture(fit_.dest, static_cast<int>(wx * pointerScaleX_),
                  static_cast<int>(wy * pointerScaleY_), x, y);
  events_.PointerAt(x, y);
}

bool SdlHost::OpenScreen() {
  if (window_) return true;
  ReloadOptions();
  PreferSoftwareRendering();
  // The close box comes as a window event, so that it can ask first; SDL_QUIT is then
  // left for the signals that cannot be answered.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  AllowOnlyVisibleDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ReportNoWindow("Cannot open the display");
    return false;
  }
  const WindowPlace place = OpeningPlace();
  window_ = SDL_CreateWindow(kTitle, place.x, place.y, place.width, place.height, SDL_WINDOW_RESIZABLE);
  if (window_ && !std::getenv("SDL_RENDER_DRIVER")) shared_ = SharedPicture::ForWindow(window_);
  if (shared_) {
    picture_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
  } else if (!window_ || !OpenRenderer()) {
    ReportNoWindow("Cannot open the game window");
    DestroyWindow();
    return false;
  }
  wait_.Attach(window_);
  if (shared_) {
    wait_.OnNewSize([this](int w, int h) {
      if (w != shared_->width() || h != shared_->height()) RedrawShared(w, h);
    });
  }
  PaintBackgroundBlack(window_);
  pictureCurrent_ = false;
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own pointer
  SDL_StartTextInput();
  ShowRows(0, kScreenHeight, [](uint32_t* rows, int pitch, int, int count) {
    for (int y = 0; y < count; ++y) std::fill_n(rows + y * pitch, kScreenWidth, 0xFF000000u);
  });
  pictureLost_ = true;  // black is not yet what the platform has shown
  events_.ForgetPointer();
  if (options_.controller) controllers_.Start();
  if (keepOptions_ && options_.fullScreen && !FullScreen()) ToggleFullScreen();
  return true;
}

void SdlHost::CloseScreen() {
  if (!window_) return;
  // Keys typed just before the switch stay for the program, as in the PC's key buffer.
  SDL_Event e;
  while (SDL_PollEvent(&e)) TakeIn(e);
  DestroyWindow();
}

void SdlHost::DestroyWindow() {
  RememberWindow();
  controllers_.Stop();
  if (overlayTexture_) SDL_DestroyTexture(overlayTexture_);
  overlayTexture_ = nullptr;
  flashUntil_ = -1;
  wait_.Detach();
  shared_.reset();
  picture_ = {};
  underOverlay_.clear();
  ReleaseFitted();
  ReleaseIntermediate();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  ownFullScreen_ = askedFullScreen_ = false;
  pictureCurrent_ = false;
  // Give the display connection up too: a child program opens its own window meanwhile.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Present(const uint32_t* pixels) {
  if (!window_) return;
  pictureLost_ = false;
  if (shared_) {
    std::copy_n(pixels, picture_.size(), picture_.begin());
    ShowShared(0, kScreenHeight);
  } else {
    PresentToTexture(pixels);
  }
}

// The rows are painted straight into the picture's one copy, which keeps it for the
// next expose, resize or full-screen switch.
void SdlHost::ShowRows(int first, int count, const RowPainter& paint) {
  if (!window_ || count <= 0) return;
  if (count == kScreenHeight) pictureLost_ = false;
  if (shared_) {
    paint(picture_.data() + static_cast<size_t>(first) * kScreenWidth, kScreenWidth, first, count);
    ShowShared(first, count);
  } else {
    PaintIntoTexture(first, count, paint);
  }
}

void SdlHost::Redraw() {
  if (!shared_) {
    RedrawThroughRenderer();
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  RedrawShared(w, h);
}

void SdlHost::ToggleFullScreen() {
  bool done = true;  // else the window events that follow bring the redraw
  if (ownFullScreen_) {
    done = LeaveOwnFullScreen();
  } else if (askedFullScreen_) {
    askedFullScreen_ = false;
    done = !AskForFullScreen(window_, false);
  } else if (FullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (!HasWindowManager(window_)) {
    done = FillScreenOurselves();
  } else if (AskForFullScreen(window_, true)) {
    askedFullScreen_ = true;
    done = false;
  } else {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  wait_.MarkStale();
  if (done) Redraw();
}

// Without a window manager there is no frame to take off: the window is only moved over
// the whole display.
bool SdlHost::FillScreenOurselves() {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
    return true;
  }
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  ownFullScreen_ = true;
  if (PlaceWindow(window_, bounds.x, bounds.y, bounds.w, bounds.h)) return false;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
  return true;
}

bool SdlHost::LeaveOwnFullScreen() {
  ownFullScreen_ = false;
  if (PlaceWindow(window_, windowedX_, windowedY_, windowedW_, windowedH_)) return false;
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowedW_, windowedH_);
  SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  return true;
}

bool SdlHost::FullScreen() const {
  return window_ && (ownFullScreen_ || askedFullScreen_ ||
                     (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

std::string SdlHost::RendererName() const {
  if (shared_) return "x11-shared-memory";
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
  return info.name;
}

void SdlHost::WriteText(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform::sdl
