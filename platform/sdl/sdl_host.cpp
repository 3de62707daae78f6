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
constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(uint32_t));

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

// The largest whole multiple that fits the usable area of the desktop (without its
// panels) where the window opens.
void StartSize(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight + 32};
  StartWindowSize(usable.w, usable.h, width, height);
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

HostEvent EventOf(HostEvent::Type type) {
  HostEvent e;
  e.type = type;
  return e;
}

HostEvent KeyEvent(KeyStroke k) {
  HostEvent e;
  e.type = HostEvent::Type::Key;
  e.key = k;
  return e;
}

}  // namespace

SdlHost::SdlHost(const DesktopOptions& options)
    : start_(std::chrono::steady_clock::now()), scaling_(options.scaling) {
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

double SdlHost::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool SdlHost::PollEvent(HostEvent& event) {
  SDL_Event e;
  while (events_.Empty() && window_ && NextSdlEvent(e)) TakeIn(e);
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
  if (!window_ || wait <= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return;
  }
  wait_.Wait(wait);
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) TakeIn(e);
  lastAsked_ = Now();
}

void SdlHost::TakeIn(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      events_.Push(EventOf(HostEvent::Type::Quit));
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
  if (auto k = KeyForScancode(e.keysym.scancode, e.keysym.mod)) {
    k->repeat = lastKeyRepeat_;
    events_.Push(KeyEvent(*k));
  }
}

void SdlHost::OnText(const SDL_TextInputEvent& e) {
  // Alt with a letter gives no character on a PC. Only the left Alt: the right one is
  // AltGr on many layouts and types characters of its own.
  if (lastKeyMod_ & KMOD_LALT) return;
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
      events_.Buttons(0);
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
  PreferSoftwareRendering();
  AllowOnlyVisibleDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ReportNoWindow("Cannot open the display");
    return false;
  }
  int width = 0, height = 0;
  StartSize(width, height);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ && !std::getenv("SDL_RENDER_DRIVER")) shared_ = SharedPicture::ForWindow(window_);
  if (shared_) {
    picture_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
    keepsPicture_ = true;  // the shared pixels stay as drawn
  } else if (!window_ || !OpenRenderer()) {
    ReportNoWindow("Cannot open the game window");
    DestroyWindow();
    return false;
  }
  wait_.Attach(window_);
  if (shared_) wait_.OnNewSize([this](int w, int h) { RedrawShared(w, h); });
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
  return true;
}

// SDL's renderer, and the texture that then holds the picture: where the pixels cannot
// be shared, or could no longer be (then the picture moves into the texture).
bool SdlHost::OpenRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_ || !CreateTexture()) return false;
  if (!picture_.empty()) {
    SDL_UpdateTexture(texture_, nullptr, picture_.data(), kPitch);
    pictureLost_ = false;
    picture_ = {};
  }
  // SDL's software renderer draws straight into the window's picture, which stays as
  // it is between frames; with the others each frame is drawn whole.
  keepsPicture_ = RendererName() == "software";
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
  wait_.Detach();
  shared_.reset();
  sharedWidth_ = sharedHeight_ = 0;
  picture_ = {};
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

bool SdlHost::CreateTexture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  // Our pixels are opaque: a plain copy, not a blend, is what the picture needs.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  pictureLost_ = true;
  intermediateCurrent_ = false;
  return true;
}

// The render target for sharp scaling, kept while the multiple stays the same.
bool SdlHost::PrepareIntermediate(int multiple) {
  if (intermediate_ && intermediateMultiple_ == multiple) return true;
  if (intermediate_) SDL_DestroyTexture(intermediate_);
  intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kScreenWidth * multiple, kScreenHeight * multiple);
  intermediateMultiple_ = intermediate_ ? multiple : 0;
  intermediateCurrent_ = false;
  if (!intermediate_) return false;
  SDL_SetTextureBlendMode(intermediate_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
  return true;
}

void SdlHost::ReleaseIntermediate() {
  if (intermediate_) SDL_DestroyTexture(intermediate_);
  intermediate_ = nullptr;
  intermediateMultiple_ = 0;
}

// The window-sized texture sharp scaling goes into, in the window's own pixel format
// where that is one of ours, so that showing it is a plain copy.
bool SdlHost::PrepareFitted() {
  const PictureRect& d = fit_.dest;
  if (fitted_ && sharp_.PreparedFor(fit_.intermediate, d.w, d.h)) return true;
  if (!fitted_ || fittedWidth_ < d.w || fittedHeight_ < d.h) {
    ReleaseFitted();
    Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    fitted_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, d.w, d.h);
    if (!fitted_) return false;
    SDL_SetTextureBlendMode(fitted_, SDL_BLENDMODE_NONE);
    fittedWidth_ = d.w;
    fittedHeight_ = d.h;
  }
  sharp_.Prepare(kScreenWidth, kScreenHeight, fit_.intermediate, d.w, d.h);
  fittedCurrent_ = false;
  return true;
}

void SdlHost::ReleaseFitted() {
  if (fitted_) SDL_DestroyTexture(fitted_);
  fitted_ = nullptr;
  fittedWidth_ = fittedHeight_ = 0;
  sharp_ = {};
  onePass_ = false;
  fittedCurrent_ = false;
}

// Fits the picture to the window as it is now, so that a resize or a full-screen switch
// is answered by the very next frame, never by the old picture stretched.
void SdlHost::Refit() {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  pointerScaleX_ = winW > 0 ? static_cast<double>(outW) / winW : 1;
  pointerScaleY_ = winH > 0 ? static_cast<double>(outH) / winH : 1;
  fit_ = FitPicture(outW, outH, scaling_);
  // The software renderer's texture hands back its own pixels when locked, which the
  // one-pass scaling reads; elsewhere a render target does it (or, without one, the
  // picture is smoothed straight from its own size).
  onePass_ = fit_.intermediate && keepsPicture_ && PrepareFitted();
  if (onePass_) {
    ReleaseIntermediate();
    return;
  }
  fittedCurrent_ = false;
  if (fit_.intermediate && !PrepareIntermediate(fit_.intermediate)) fit_.intermediate = 0;
}

void SdlHost::Present(const uint32_t* pixels) {
  if (!window_) return;
  pictureLost_ = false;
  if (shared_) {
    std::copy_n(pixels, picture_.size(), picture_.begin());
    ShowShared(0, kScreenHeight);
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels, kPitch);
  Show(0, kScreenHeight);
}

// The rows are painted straight into the texture, which keeps the picture for the
// next expose, resize or full-screen switch: no copy of the frame is kept besides.
void SdlHost::ShowRows(int first, int count, const RowPainter& paint) {
  if (!window_ || count <= 0) return;
  if (shared_) {
    paint(picture_.data() + static_cast<size_t>(first) * kScreenWidth, kScreenWidth, first, count);
    if (count == kScreenHeight) pictureLost_ = false;
    ShowShared(first, count);
    return;
  }
  const SDL_Rect band{0, first, kScreenWidth, count};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return;
  paint(static_cast<uint32_t*>(pixels), pitch / static_cast<int>(sizeof(uint32_t)), first, count);
  SDL_UnlockTexture(texture_);
  if (count == kScreenHeight) pictureLost_ = false;
  Show(first, count);
}

// A frame mostly differs from the last in a few rows (the clock, a message, a button
// going down): only those are scaled and drawn again where that gives the same picture,
// which is what keeps a held key cheap.
void SdlHost::Show(int first, int rows) {
  // The new rows go into whatever holds the scaled picture before any redraw uses it.
  int top = 0, bottom = 0;
  if (onePass_ && fittedCurrent_ && !ScaleRows(first, rows, top, bottom)) fittedCurrent_ = false;
  intermediateCurrent_ = false;
  if (CatchUpWithWindow()) return;
  const bool drawnBefore = keepsPicture_ && pictureCurrent_;
  if (onePass_ && fittedCurrent_) {
    if (drawnBefore) {
      DrawBand(fitted_, {0, top, fit_.dest.w, bottom - top},
               {fit_.dest.x, fit_.dest.y + top, fit_.dest.w, bottom - top});
      return;
    }
  } else if (drawnBefore && !fit_.smooth && fit_.intermediate == 0) {
    const int from = first * fit_.dest.h / kScreenHeight;
    const int to = (first + rows) * fit_.dest.h / kScreenHeight;
    DrawBand(texture_, {0, first, kScreenWidth, rows},
             {fit_.dest.x, fit_.dest.y + from, fit_.dest.w, to - from});
    return;
  }
  Redraw();
}

// Picture rows [first, first + rows) scaled into the fitted texture; [top, bottom) are
// the rows of it they reach.
bool SdlHost::ScaleRows(int first, int rows, int& top, int& bottom) {
  sharp_.RowsReached(first, rows, top, bottom);
  if (bottom <= top) return true;
  void* picture = nullptr;
  void* out = nullptr;
  int pitch = 0, outPitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &picture, &pitch) != 0) return false;
  const SDL_Rect band{0, top, fit_.dest.w, bottom - top};
  const bool locked = SDL_LockTexture(fitted_, &band, &out, &outPitch) == 0;
  if (locked) {
    constexpr int kWord = static_cast<int>(sizeof(uint32_t));
    sharp_.Scale(static_cast<const uint32_t*>(picture), pitch / kWord, top, bottom,
                 static_cast<uint32_t*>(out), outPitch / kWord);
    SDL_UnlockTexture(fitted_);
  }
  SDL_UnlockTexture(texture_);
  return locked;
}

// Only with the software renderer: the band's place in the window is exact, and the
// rest of the window keeps what the last frame put there. That renderer draws into the
// window's own surface, so only the band need go to the display, not the whole window
// (SDL_RenderPresent would send all of it, and wait for it).
void SdlHost::DrawBand(SDL_Texture* texture, const PictureRect& src, const PictureRect& dest) {
  const SDL_Rect from{src.x, src.y, src.w, src.h};
  const SDL_Rect to{dest.x, dest.y, dest.w, dest.h};
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture, &from, &to);
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, &to, 1) != 0) SDL_RenderPresent(renderer_);
  wait_.MarkStale();
}

void SdlHost::Redraw() {
  if (shared_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    RedrawShared(w, h);
    return;
  }
  if (!renderer_ || !texture_) return;
  Refit();
  SDL_Texture* shown = texture_;
  const SDL_Rect dest{fit_.dest.x, fit_.dest.y, fit_.dest.w, fit_.dest.h};
  const SDL_Rect fitted{0, 0, dest.w, dest.h};
  const SDL_Rect* part = nullptr;
  if (onePass_) {
    int top = 0, bottom = 0;
    if (!fittedCurrent_) fittedCurrent_ = ScaleRows(0, kScreenHeight, top, bottom);
    shown = fitted_;
    part = &fitted;
  } else if (fit_.intermediate) {
    if (!intermediateCurrent_) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_SetRenderTarget(renderer_, intermediate_);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      intermediateCurrent_ = true;
    }
    shown = intermediate_;
  } else {
    SDL_SetTextureScaleMode(texture_, fit_.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  ClearAroundPicture();
  SDL_RenderCopy(renderer_, shown, part, &dest);
  SDL_RenderPresent(renderer_);
  pictureCurrent_ = true;
  wait_.MarkStale();
}

// The border black. The software renderer draws over what the picture covers anyway, so
// only the border is filled: a whole window's worth of memory less to write.
void SdlHost::ClearAroundPicture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!keepsPicture_) {
    SDL_RenderClear(renderer_);
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureRect& d = fit_.dest;
  const SDL_Rect border[] = {{0, 0, w, d.y},
                             {0, d.y + d.h, w, h - d.y - d.h},
                             {0, d.y, d.x, d.h},
                             {d.x + d.w, d.y, w - d.x - d.w, d.h}};
  for (const SDL_Rect& r : border) {
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  }
}

// The window shown whole at width x height. The shared pixels are drawn again only when
// the size is new to them: the border black, the picture scaled into its place.
void SdlHost::RedrawShared(int w, int h) {
  if (w != sharedWidth_ || h != sharedHeight_) {
    sharedWidth_ = sharedHeight_ = 0;
    if (!shared_->Size(w, h)) {
      // No memory to share at this size: SDL's renderer takes over for good.
      shared_.reset();
      wait_.OnNewSize(nullptr);
      if (OpenRenderer()) Redraw();
      return;
    }
    sharedWidth_ = w;
    sharedHeight_ = h;
    pointerScaleX_ = pointerScaleY_ = 1;
    fit_ = FitPicture(w, h, scaling_);
    const PictureRect& d = fit_.dest;
    const int multiple = fit_.intermediate ? fit_.intermediate
                         : fit_.smooth     ? 1
                                           : SharpScale::kNearest;
    if (!sharp_.PreparedFor(multiple, d.w, d.h)) {
      sharp_.Prepare(kScreenWidth, kScreenHeight, multiple, d.w, d.h);
    }
    ClearAroundShared();
    ScaleIntoShared(0, d.h);
  }
  shared_->Send({0, 0, w, h});
  pictureCurrent_ = true;
  wait_.MarkStale();
}

// Only the window rows the changed picture rows reach are scaled and sent. They go into
// the shared pixels first, so that whatever redraw comes of the window's news shows them.
void SdlHost::ShowShared(int first, int rows) {
  int top = 0, bottom = 0;
  const bool scaled = sharedWidth_ > 0;
  if (scaled) {
    sharp_.RowsReached(first, rows, top, bottom);
    ScaleIntoShared(top, bottom);
  }
  if (CatchUpWithWindow()) return;
  if (!pictureCurrent_ || !scaled) {
    Redraw();
    return;
  }
  if (bottom <= top) return;
  const PictureRect& d = fit_.dest;
  shared_->Send({d.x, d.y + top, d.w, bottom - top});
  wait_.MarkStale();
}

// Rows [top, bottom) of the fitted picture.
void SdlHost::ScaleIntoShared(int top, int bottom) {
  const PictureRect& d = fit_.dest;
  const int pitch = shared_->pitch();
  uint32_t* out = shared_->pixels() + static_cast<long>(d.y + top) * pitch + d.x;
  sharp_.Scale(picture_.data(), kScreenWidth, top, bottom, out, pitch);
}

void SdlHost::ClearAroundShared() {
  const PictureRect& d = fit_.dest;
  const int pitch = shared_->pitch();
  uint32_t* pixels = shared_->pixels();
  const int h = shared_->height();
  constexpr uint32_t kBlack = 0xFF000000u;
  std::fill_n(pixels, static_cast<long>(d.y) * pitch, kBlack);
  std::fill(pixels + static_cast<long>(d.y + d.h) * pitch, pixels + static_cast<long>(h) * pitch,
            kBlack);
  for (int y = d.y; y < d.y + d.h; ++y) {
    uint32_t* row = pixels + static_cast<long>(y) * pitch;
    std::fill(row, row + d.x, kBlack);
    std::fill(row + d.x + d.w, row + pitch, kBlack);
  }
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
