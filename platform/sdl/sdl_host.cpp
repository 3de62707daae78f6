// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/lamp_look.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_icon.h"
#include "platform/video.h"

namespace platform::sdl {
namespace {

constexpr char kTitle[] = "MORVANT";

// No single wait is longer: a hang-up, which SDL does not watch for, is seen within it,
// and a wait asked for a year (a clock that jumped) stays a number SDL can take.
constexpr double kLongestWaitSeconds = 1.0;

// SDL turns SIGINT and SIGTERM into a quit itself, and they end its wait at once. A
// hang-up (the terminal that started the game closed) is ours to catch; the handler only
// sets a flag, the one thing it may safely do.
volatile std::sig_atomic_t hungUp = 0;

void OnHangUp(int) {
  hungUp = 1;
}

// Unless someone already chose what a hang-up does (nohup ignores it).
void CatchHangUp() {
  struct sigaction old{};
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action{};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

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

SdlHost::SdlHost(const window::DesktopOptions& options)
    : start_(std::chrono::steady_clock::now()), options_(options), picture_(options.scaling) {
  audio_.SetGain(window::SoundGain(options_));
  SetSignalShapes(options_.signalShapes);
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
  TakeInHangUp();
  HoldWhileShown();
  EndFlashIfDue();
  return events_.Take(event);
}

void SdlHost::TakeInHangUp() {
  if (hungUp) Apply({false, true, -1});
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
  if (events_.Empty()) WaitForEvent(seconds);
}

// A sleep keeps the events that come meanwhile for the program, but ends at a close
// request or a signal: the program is to end, not to finish its pause.
void SdlHost::Sleep(double seconds) {
  const double deadline = Now() + seconds;
  for (double left = seconds; left > 0 && !quit_; left = deadline - Now()) WaitForEvent(left);
}

// Waits are in whole milliseconds, rounded up: a pause that ends a fraction of a
// millisecond late is one wake-up, where a last fraction waited apart would be two.
void SdlHost::WaitForEvent(double seconds) {
  if (!(seconds > 0)) return;
  seconds = std::min(seconds, kLongestWaitSeconds);
  // The screenshot's flash ends on time even while the game waits long.
  if (const double flash = UntilFlashEnds(); flash >= 0) seconds = std::min(seconds, flash + 0.001);
  if (const int pad = controllers_.LongestWaitMs(); pad > 0) seconds = std::min(seconds, pad / 1000.0);
  if (!window_) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  } else {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(seconds * 1000.0))) == 1) TakeIn(e);
    lastAsked_ = Now();
    controllers_.Update();
  }
  TakeInHangUp();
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
      picture_.DeviceReset();
      break;
    case SDL_RENDER_TARGETS_RESET:
      picture_.TargetsReset();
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
void SdlHost::TakeInWindowEvents(const SDL_WindowEvent& first) {
  bool redraw = OnWindowEvent(first);
  SDL_Event more;
  while (SDL_PeepEvents(&more, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
    redraw = OnWindowEvent(more.window) || redraw;
  }
  // Whatever the window went through, its next frame is drawn whole.
  picture_.Forget();
  if (redraw) picture_.Redraw();
}

// Whether the window must be drawn again.
bool SdlHost::OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    // The core shows a frame only when the picture changes, so whatever uncovers or
    // resizes the window is answered from the texture we already have.
    case SDL_WINDOWEVENT_EXPOSED:
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowPlace();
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
      NoteWindowPlace();
      return false;
    default:
      return false;
  }
}

// SDL gives the pointer in window points; over the black border around the picture it
// maps to the picture's nearest edge.
void SdlHost::MovePointer(int wx, int wy) {
  int x = 0, y = 0;
  picture_.ToPicture(wx, wy, x, y);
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
  CatchHangUp();
  const window::WindowPlace place = OpeningPlace();
  window_ = SDL_CreateWindow(kTitle, place.x, place.y, place.width, place.height, SDL_WINDOW_RESIZABLE);
  if (!window_ || !picture_.Open(window_)) {
    ReportNoWindow("Cannot open the game window");
    DestroyWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, window::kMinimumWidth, window::kMinimumHeight);
  ShowGameIcon(window_);
  SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own pointer
  SDL_StartTextInput();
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
  // An event taken in during SDL's wait had SDL send a wake-up to the window on a
  // connection of its own; the window must outlive it, or the server's error ends the
  // process. A question to the server on the window's connection lets it catch up.
  SDL_HideWindow(window_);
  SDL_Rect usable;
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
  DestroyWindow();
}

void SdlHost::DestroyWindow() {
  RememberWindow();
  controllers_.Stop();
  flash_.Stop();
  picture_.Close();
  spread_.reset();
  if (window_) {
    // SDL ends its own waits by sending the window an event on a second connection to
    // the X server. One the server has yet to take in when the window is gone comes back
    // as an error, which closing that connection turns into the end of the program
    // (status 1, at a quit or when a child program starts). Hiding the window first
    // asks the server twice and waits for its answers, so it has taken in what was sent.
    SDL_HideWindow(window_);
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  // Give the display connection up too: a child program opens its own window meanwhile.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Present(const uint32_t* pixels) {
  if (window_) picture_.Present(pixels);
}

void SdlHost::ShowRows(int first, int count, const RowPainter& paint) {
  if (window_) picture_.ShowRows(first, count, paint);
}

// Full screen is the window manager's to give. Without one SDL still believes it given and
// takes the display's size for the window's, which then shows a corner of the picture:
// there the window itself is made borderless over the display, and put back on the second
// switch. The window events that follow bring the redraw at the new size; this one
// answers at once whatever size the window has meanwhile.
void SdlHost::ToggleFullScreen() {
  if (spread_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, spread_->width, spread_->height);
    SDL_SetWindowPosition(window_, spread_->x, spread_->y);
    spread_.reset();
  } else if (FullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (WindowManagerFrames()) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SpreadOverDisplay();
  }
  picture_.Redraw();
}

// A window manager that runs tells the frame it draws around the window; a window with
// no frame around it has nobody to make it full screen.
bool SdlHost::WindowManagerFrames() const {
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  return SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
         (top | left | bottom | right) != 0;
}

void SdlHost::SpreadOverDisplay() {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
  window::WindowPlace place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.width, &place.height);
  spread_ = place;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

bool SdlHost::FullScreen() const {
  return window_ && (spread_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

void SdlHost::WriteText(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform::sdl
