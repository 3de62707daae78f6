// SPDX-License-Identifier: GPL-3.0-or-later
// SdlHost around the game: the host's own keys (Pause and F9, F10, F12), the overlay
// drawn over the picture, the game held while it is up, the close box's question, the
// controllers, screenshots, and the options kept in MORVANT.DSK with the window's place.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/headless/png_writer.h"
#include "platform/lamp_look.h"
#include "platform/sdl/sdl_host.h"
#include "platform/video.h"
#include "platform/window/desktop_options_store.h"
#include "platform/window/option_change.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_memory.h"

namespace platform::sdl {
namespace {

std::optional<window::OverlayKey> HostKeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_PAUSE:
    case SDL_SCANCODE_F9: return window::OverlayKey::Pause;
    case SDL_SCANCODE_F10: return window::OverlayKey::Options;
    default: return std::nullopt;
  }
}

std::optional<window::OverlayKey> OverlayKeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return window::OverlayKey::Up;
    case SDL_SCANCODE_DOWN: return window::OverlayKey::Down;
    case SDL_SCANCODE_LEFT: return window::OverlayKey::Left;
    case SDL_SCANCODE_RIGHT: return window::OverlayKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: return window::OverlayKey::Enter;
    case SDL_SCANCODE_ESCAPE: return window::OverlayKey::Esc;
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
  std::optional<window::OverlayKey> key = HostKeyOf(e.keysym.scancode);
  if (!key && overlay_.HoldsGame()) key = OverlayKeyOf(e.keysym.scancode);
  if (key && !(e.repeat && (*key == window::OverlayKey::Pause || *key == window::OverlayKey::Options))) {
    Apply(overlay_.Press(*key));
  }
  return key.has_value() || overlay_.HoldsGame();
}

bool SdlHost::OnOverlayClick(int windowX, int windowY, int button) {
  if (!overlay_.HoldsGame()) return false;
  int x = 0, y = 0;
  picture_.ToPicture(windowX, windowY, x, y);
  Apply(overlay_.Click(x, y, button));
  return true;
}

void SdlHost::OnControllerEvent(const SDL_Event& e) {
  std::vector<ControllerPress> presses;
  if (!controllers_.TakeIn(e, overlay_.HoldsGame(), presses) || !options_.controller) return;
  for (const ControllerPress& p : presses)
    window::HandOn(p, overlay_, events_, [this](const auto& outcome) { Apply(outcome); });
}

void SdlHost::Apply(const window::HostOverlay::Outcome& outcome) {
  window::EndGameIfAsked(outcome, quit_, overlay_, events_);
  // The game's time stands still from the moment the key is taken in, before the dimmed
  // picture can be seen, not from when the host next gets to hold the game.
  pause_.Follow(overlay_.HoldsGame(), RealNow());
  if (outcome.changed >= 0) ApplyOption(outcome.changed);
  if (outcome.redraw || outcome.quit) ShowLayer();
}

// A change takes effect at once and is kept.
void SdlHost::ApplyOption(int line) {
  window::ApplyOptionChange(line, options_, keepOptions_,
                            {[this] { picture_.SetScaling(options_.scaling); },
                             [this] {
                               if (FullScreen() != options_.fullScreen) ToggleFullScreen();
                             },
                             [this](double gain) { audio_.SetGain(gain); },
                             [this](bool on) {
                               if (on) controllers_.Start();
                               else controllers_.Stop();
                             }});
}

// While the overlay is up the game waits here, inside whichever of its calls took the
// key in, and its time stands still: no frame, no tick, no processor until an event.
void SdlHost::HoldWhileShown() {
  if (holding_ || !overlay_.HoldsGame() || !window_) return;
  holding_ = true;
  pause_.Pause(RealNow());
  ShowLayer();
  SDL_Event e;
  while (overlay_.HoldsGame() && window_) {
    // A second at the most, as every wait of the host: a hang-up is seen within it.
    const double flash = UntilFlashEnds();
    int wait = flash < 0 ? 1000 : std::min(1000, static_cast<int>(flash * 1000) + 1);
    if (const int pad = controllers_.LongestWaitMs(); pad > 0) wait = std::min(wait, pad);
    if (SDL_WaitEventTimeout(&e, wait) == 1) TakeIn(e);
    controllers_.Update();
    TakeInHangUp();
    EndFlashIfDue();
  }
  pause_.Resume(RealNow());
  holding_ = false;
  ShowLayer();
}

// Drawn over the picture in the window, never into the picture's copy.
void SdlHost::ShowLayer() {
  if (!window_) return;
  const bool flash = flash_.on();
  if (!overlay_.HoldsGame() && !flash) {
    picture_.SetLayer(nullptr);
    return;
  }
  layer_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  if (overlay_.HoldsGame()) overlay_.Draw(layer_.data());
  else window::DrawFlash(layer_.data());
  picture_.SetLayer(layer_.data());
}

// F12: the picture as the game shows it, without the overlay.
void SdlHost::TakeScreenshot() {
  std::vector<uint32_t> copy;
  if (!picture_.Snapshot(copy)) return;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const std::string folder = window::PicturesFolder([](const char* name) { return std::getenv(name); }, ".");
  const auto path = window::SaveScreenshot(folder, local, [&](const std::string& p) {
    return headless::WritePng(p, copy.data(), kScreenWidth, kScreenHeight);
  });
  lastScreenshot_ = path.value_or("");
  if (path) std::fprintf(stderr, "Screenshot: %s\n", path->c_str());
  else std::fprintf(stderr, "Screenshot: could not write one in %s\n", folder.c_str());
  if (!path) return;
  flash_.Start(RealNow());
  ShowLayer();
}

double SdlHost::UntilFlashEnds() const {
  return flash_.Left(RealNow());
}

void SdlHost::EndFlashIfDue() {
  if (flash_.EndIfDue(RealNow())) ShowLayer();
}

void SdlHost::ReloadOptions() {
  if (!keepOptions_) return;
  std::vector<std::string> problems;  // told once, when the program started
  const window::Scaling scaling = options_.scaling;
  options_ = window::LoadDesktopOptions(options_, problems);
  // A scaling given on the command line holds for this run.
  if (std::getenv("MORVANT_SCALE")) options_.scaling = scaling;
  picture_.SetScaling(options_.scaling);
  audio_.SetGain(window::SoundGain(options_));
  SetSignalShapes(options_.signalShapes);
}

// Where the window opens: where it was left, when the desktop still has room for it.
window::WindowPlace SdlHost::OpeningPlace() {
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
  return window::PlaceWindowAgain(keepOptions_ ? options_.window : std::nullopt,
                          {usable.x, usable.y, usable.w, usable.h});
}

// Only a window as the player sized it counts: full screen is a state of its own.
void SdlHost::NoteWindowPlace() {
  if (!window_ || FullScreen()) return;
  window::WindowPlace place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.width, &place.height);
  // A window manager puts a new window's frame where its inside was asked for, so the
  // place kept is the frame's: the window opens again where it was, not a title bar
  // lower each time.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    place.x -= left;
    place.y -= top;
  }
  windowed_ = place;
}

void SdlHost::RememberWindow() {
  if (!window_ || !keepOptions_) return;
  NoteWindowPlace();
  options_.fullScreen = FullScreen();
  if (windowed_) options_.window = windowed_;
  window::SaveDesktopOptions(options_);
}

}  // namespace platform::sdl
