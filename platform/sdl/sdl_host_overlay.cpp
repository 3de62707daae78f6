// SPDX-License-Identifier: GPL-3.0-or-later
// SdlHost around the game: the host's own keys (Pause and F9, F10, F12), the overlay
// drawn over the picture, the game held while it is up, the close box's question, the
// controllers, screenshots, and the options kept in MORVANT.DSK with the window's place.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/headless/png_writer.h"
#include "platform/sdl/sdl_host.h"
#include "platform/video.h"
#include "platform/window/desktop_options_store.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_memory.h"

namespace platform::sdl {
namespace {

constexpr double kFlashSeconds = 0.15;
constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(uint32_t));

std::optional<OverlayKey> HostKeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_PAUSE:
    case SDL_SCANCODE_F9: return OverlayKey::Pause;
    case SDL_SCANCODE_F10: return OverlayKey::Options;
    default: return std::nullopt;
  }
}

std::optional<OverlayKey> OverlayKeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return OverlayKey::Up;
    case SDL_SCANCODE_DOWN: return OverlayKey::Down;
    case SDL_SCANCODE_LEFT: return OverlayKey::Left;
    case SDL_SCANCODE_RIGHT: return OverlayKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: return OverlayKey::Enter;
    case SDL_SCANCODE_ESCAPE: return OverlayKey::Esc;
    default: return std::nullopt;
  }
}

}  // namespace

double SdlHost::RealNow() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// True when the key was the host's: its own keys always, every key while the overlay is
// up (the game is held and reads none).
bool SdlHost::OnHostKey(const SDL_KeyboardEvent& e) {
  if (e.keysym.scancode == SDL_SCANCODE_F12) {
    if (!e.repeat) TakeScreenshot();
    return true;
  }
  std::optional<OverlayKey> key = HostKeyOf(e.keysym.scancode);
  if (!key && overlay_.HoldsGame()) key = OverlayKeyOf(e.keysym.scancode);
  if (key && !(e.repeat && (*key == OverlayKey::Pause || *key == OverlayKey::Options))) {
    Apply(overlay_.Press(*key));
  }
  return key.has_value() || overlay_.HoldsGame();
}

bool SdlHost::OnOverlayClick(int windowX, int windowY, int button) {
  if (!overlay_.HoldsGame()) return false;
  int x = 0, y = 0;
  WindowToPicture(fit_.dest, static_cast<int>(windowX * pointerScaleX_),
                  static_cast<int>(windowY * pointerScaleY_), x, y);
  Apply(overlay_.Click(x, y, button));
  return true;
}

void SdlHost::OnControllerEvent(const SDL_Event& e) {
  std::vector<ControllerPress> presses;
  if (!controllers_.TakeIn(e, overlay_.HoldsGame(), presses) || !options_.controller) return;
  for (const ControllerPress& p : presses) {
    if (p.overlay) {
      Apply(overlay_.Press(*p.overlay));
    } else if (p.key && !overlay_.HoldsGame()) {
      HostEvent event;
      event.key = *p.key;
      events_.Push(event);
    }
  }
}

void SdlHost::Apply(const HostOverlay::Outcome& outcome) {
  if (outcome.quit) {
    overlay_.Dismiss();
    HostEvent quit;
    quit.type = HostEvent::Type::Quit;
    events_.Push(quit);
  }
  if (outcome.changed >= 0) ApplyOption(outcome.changed);
  if (outcome.redraw || outcome.quit) {
    pictureCurrent_ = false;
    RedrawWithOverlay();
  }
}

// A change takes effect at once and is kept.
void SdlHost::ApplyOption(int line) {
  switch (line) {
    case HostOverlay::kScaling:
      scaling_ = options_.scaling;
      break;
    case HostOverlay::kFullScreen:
      if (FullScreen() != options_.fullScreen) ToggleFullScreen();
      break;
    case HostOverlay::kVolume:
    case HostOverlay::kMute:
      audio_.SetGain(SoundGain(options_));
      break;
    case HostOverlay::kController:
      if (options_.controller) controllers_.Start();
      else controllers_.Stop();
      break;
    default:
      break;
  }
  if (keepOptions_) SaveDesktopOptions(options_);
}

// While the overlay is up the game waits here, inside whichever of its calls took the
// key in, and its time stands still: no frame, no tick, no processor until an event.
void SdlHost::HoldWhileShown() {
  if (holding_ || !overlay_.HoldsGame() || !window_) return;
  holding_ = true;
  pause_.Pause(RealNow());
  RedrawWithOverlay();
  SDL_Event e;
  while (overlay_.HoldsGame() && window_) {
    const double flash = UntilFlashEnds();
    const int wait = flash < 0 ? -1 : static_cast<int>(flash * 1000) + 1;
    if ((wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait)) == 1) TakeIn(e);
    EndFlashIfDue();
  }
  pause_.Resume(RealNow());
  holding_ = false;
  pictureCurrent_ = false;
  RedrawWithOverlay();
}

// The window's pixels shared with the X server are scaled from the picture's one copy:
// while the game is held (and draws nothing) the layer goes over that copy, and the
// picture as it was comes back the moment the game goes on.
void SdlHost::RedrawWithOverlay() {
  if (!shared_) {
    Redraw();
    return;
  }
  if (!underOverlay_.empty()) picture_ = underOverlay_;
  if (holding_ && overlay_.HoldsGame()) {
    underOverlay_ = picture_;
    overlayPixels_.resize(picture_.size());
    overlay_.Draw(overlayPixels_.data());
    BlendOver(overlayPixels_.data(), picture_.data(), kScreenHeight);
  } else {
    underOverlay_.clear();
  }
  ShowShared(0, kScreenHeight);
}

bool SdlHost::OverlayVisible() const { return overlay_.HoldsGame() || flashUntil_ >= 0; }

// Drawn over the picture in the window, never into the picture's copy.
void SdlHost::DrawOverlay(const PictureRect& place) {
  if (!OverlayVisible()) return;
  if (!overlayTexture_) {
    overlayTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!overlayTexture_) return;
    SDL_SetTextureBlendMode(overlayTexture_, SDL_BLENDMODE_BLEND);
  }
  overlayPixels_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  if (overlay_.HoldsGame()) overlay_.Draw(overlayPixels_.data());
  else DrawFlash(overlayPixels_.data());
  SDL_UpdateTexture(overlayTexture_, nullptr, overlayPixels_.data(), kPitch);
  SDL_SetTextureScaleMode(overlayTexture_, scaling_ == Scaling::Nearest ? SDL_ScaleModeNearest
                                                                        : SDL_ScaleModeLinear);
  const SDL_Rect dest{place.x, place.y, place.w, place.h};
  SDL_RenderCopy(renderer_, overlayTexture_, nullptr, &dest);
}

// F12: the picture as the game shows it, without the overlay.
void SdlHost::TakeScreenshot() {
  std::vector<uint32_t> copy(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  if (shared_) {
    copy = underOverlay_.empty() ? picture_ : underOverlay_;
  } else {
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < kScreenHeight; ++y) {
      const auto* row = static_cast<const uint32_t*>(pixels) + y * (pitch / 4);
      std::copy_n(row, kScreenWidth, copy.begin() + y * kScreenWidth);
    }
    SDL_UnlockTexture(texture_);
  }
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const std::string folder = PicturesFolder([](const char* name) { return std::getenv(name); }, ".");
  const auto path = SaveScreenshot(folder, local, [&](const std::string& p) {
    return headless::WritePng(p, copy.data(), kScreenWidth, kScreenHeight);
  });
  lastScreenshot_ = path.value_or("");
  if (path) std::fprintf(stderr, "Screenshot: %s\n", path->c_str());
  else std::fprintf(stderr, "Screenshot: could not write one in %s\n", folder.c_str());
  if (!path) return;
  flashUntil_ = RealNow() + kFlashSeconds;
  pictureCurrent_ = false;
  Redraw();
}

double SdlHost::UntilFlashEnds() const {
  return flashUntil_ < 0 ? -1 : std::max(0.0, flashUntil_ - RealNow());
}

void SdlHost::EndFlashIfDue() {
  if (flashUntil_ < 0 || RealNow() < flashUntil_) return;
  flashUntil_ = -1;
  pictureCurrent_ = false;
  Redraw();
}

void SdlHost::ReloadOptions() {
  if (!keepOptions_) return;
  std::vector<std::string> problems;  // told once, when the program started
  const Scaling scaling = options_.scaling;
  options_ = LoadDesktopOptions(options_, problems);
  // A scaling given on the command line holds for this run.
  if (std::getenv("MORVANT_SCALE")) options_.scaling = scaling;
  scaling_ = options_.scaling;
  audio_.SetGain(SoundGain(options_));
}

// Where the window opens: where it was left, when the desktop still has room for it.
WindowPlace SdlHost::OpeningPlace() {
  int display = 0;
  if (options_.window) {
    const SDL_Point centre{options_.window->x + options_.window->width / 2,
                           options_.window->y + options_.window->height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) display = i;
    }
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    usable = {0, 0, kScreenWidth, kScreenHeight + 32};
  }
  return PlaceWindowAgain(keepOptions_ ? options_.window : std::nullopt,
                          {usable.x, usable.y, usable.w, usable.h});
}

void SdlHost::RememberWindow() {
  if (!window_ || !keepOptions_) return;
  options_.fullScreen = FullScreen();
  if (!options_.fullScreen) {
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    windowed_ = place;
  }
  if (windowed_) options_.window = windowed_;
  SaveDesktopOptions(options_);
}

}  // namespace platform::sdl
