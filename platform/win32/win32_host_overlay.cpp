// SPDX-License-Identifier: GPL-3.0-or-later
// Win32Host around the game: the host's own keys (Pause and F9, F10, F12), the overlay
// drawn over the picture, the game held while it is up, the close box's question, the
// end of a session, the pads, screenshots, and the options kept in MORVANT.DSK with the
// window's place.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/headless/png_writer.h"
#include "platform/lamp_look.h"
#include "platform/video.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"
#include "platform/window/desktop_options_store.h"
#include "platform/window/option_change.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_memory.h"

namespace platform::win32 {
namespace {

// The player's pictures folder, or the game directory (the current one) when it has none.
std::string PicturesFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path))) folder = Narrow(path);
  ::CoTaskMemFree(path);
  const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ".";
  return folder;
}

std::string WindowsSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

double Win32Host::RealNow() const {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

void Win32Host::KeepOptionsInGameDirectory(bool scalingGiven) {
  keepOptions_ = true;
  scalingGiven_ = scalingGiven;
}

// True when the key was the host's: its own keys always, every key while the overlay is
// up (the game is held and reads none).
bool Win32Host::OnHostKey(unsigned virtualKey, bool repeat) {
  if (virtualKey == kScreenshotVirtualKey) {
    if (!repeat) TakeScreenshot();
    return true;
  }
  std::optional<window::OverlayKey> key = HostKeyForVirtualKey(virtualKey);
  const bool hostKey = key.has_value();
  if (!key && overlay_.HoldsGame()) key = OverlayKeyForVirtualKey(virtualKey);
  if (key && !(repeat && hostKey)) Apply(overlay_.Press(*key));
  return hostKey || overlay_.HoldsGame();
}

bool Win32Host::OnOverlayClick(LPARAM l, int button) {
  if (!overlay_.HoldsGame()) return false;
  int x = 0, y = 0;
  window::WindowToPicture(fit_.dest, GET_X_LPARAM(l), GET_Y_LPARAM(l), x, y);
  Apply(overlay_.Click(std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1), button));
  return true;
}

void Win32Host::ReadPads() {
  if (!options_.controller) return;
  std::vector<window::ControllerPress> presses;
  pads_.Update(RealNow(), overlay_.HoldsGame(), presses);
  for (const window::ControllerPress& p : presses)
    window::HandOn(p, overlay_, events_, [this](const auto& outcome) { Apply(outcome); });
}

void Win32Host::Apply(const window::HostOverlay::Outcome& outcome) {
  window::EndGameIfAsked(outcome, quit_, overlay_, events_);
  // The game's time stands still from the moment it is held.
  pause_.Follow(overlay_.HoldsGame(), RealNow());
  if (outcome.changed >= 0) ApplyOption(outcome.changed);
  if (outcome.redraw || outcome.quit) ShowLayer();
}

// A change takes effect at once and is kept.
void Win32Host::ApplyOption(int line) {
  window::ApplyOptionChange(line, options_, keepOptions_,
                            {[this] { Refit(); },
                             [this] {
                               if (window_ && fullScreen_ != options_.fullScreen) ToggleFullScreen();
                             },
                             [this](double gain) { sound_.SetGain(gain); },
                             [this](bool on) {
                               if (on) pads_.Start();
                               else pads_.Stop();
                             }});
}

// A logoff, a shutdown, a console closed: no question, the game ends as QUIT ends it, and
// the window's options are kept now, whole, before Windows may end the process.
void Win32Host::EndNow() {
  RememberWindow();
  Apply({false, true, -1});
}

// While the overlay is up the game waits here, inside whichever of its calls took the
// key in, and its time stands still: no frame, no tick, no timer, no processor until a
// message (or, with a pad connected, its next reading).
void Win32Host::HoldWhileShown() {
  if (holding_ || !overlay_.HoldsGame() || !window_) return;
  holding_ = true;
  ShowLayer();
  while (overlay_.HoldsGame() && window_) Wait(-1);
  holding_ = false;
}

// Drawn over the picture in the window, never into the game's picture.
void Win32Host::ShowLayer() {
  if (!window_) return;
  const bool on = overlay_.HoldsGame() || flash_.on();
  if (!on && !layerOn_) return;
  layerOn_ = on;
  if (on) {
    layer_.resize(picture_.size());
    composed_.resize(picture_.size());
    if (overlay_.HoldsGame()) overlay_.Draw(layer_.data());
    else window::DrawFlash(layer_.data());
    Compose(0, kScreenHeight);
  }
  ScaleRows(0, fit_.dest.h);
  DrawPicture(0, fit_.dest.h);
}

void Win32Host::Compose(int first, int count) {
  const size_t start = static_cast<size_t>(first) * kScreenWidth;
  std::memcpy(composed_.data() + start, picture_.data() + start, static_cast<size_t>(count) * kScreenWidth * 4);
  window::BlendOver(layer_.data() + start, composed_.data() + start, count);
}

// F12: the picture as the game shows it, without the overlay.
void Win32Host::TakeScreenshot() {
  if (!window_) return;
  const std::vector<uint32_t> copy = picture_;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &t);
  const std::string folder = PicturesFolder();
  const auto path = window::SaveScreenshot(folder, local, [&](const std::string& p) {
    return headless::WritePng(p, copy.data(), kScreenWidth, kScreenHeight);
  });
  lastScreenshot_ = path ? WindowsSeparators(*path) : "";
  if (path) std::fprintf(stderr, "Screenshot: %s\n", lastScreenshot_.c_str());
  else std::fprintf(stderr, "Screenshot: could not write one in %s\n", folder.c_str());
  std::fflush(stderr);
  if (!path) return;
  flash_.Start(RealNow());
  ShowLayer();
}

double Win32Host::UntilFlashEnds() const {
  return flash_.Left(RealNow());
}

void Win32Host::EndFlashIfDue() {
  if (flash_.EndIfDue(RealNow())) ShowLayer();
}

void Win32Host::ReloadOptions() {
  if (keepOptions_) {
    std::vector<std::string> problems;  // told once, when the program started
    const window::Scaling scaling = options_.scaling;
    options_ = window::LoadDesktopOptions(options_, problems);
    if (scalingGiven_) options_.scaling = scaling;
  }
  sound_.SetGain(window::SoundGain(options_));
  SetSignalShapes(options_.signalShapes);
}

// Where the window opens: where it was left, within the work area of the monitor it was
// on (or the main one); `frame` says how much the frame adds to the inside's size.
window::WindowPlace Win32Host::OpeningPlace(SIZE& frame) const {
  RECT outside{0, 0, 0, 0};
  ::AdjustWindowRectEx(&outside, kWindowStyle, FALSE, 0);
  frame = {outside.right - outside.left, outside.bottom - outside.top};
  const std::optional<window::WindowPlace> remembered = keepOptions_ ? options_.window : std::nullopt;
  POINT centre{0, 0};
  if (remembered) centre = {remembered->x + remembered->width / 2, remembered->y + remembered->height / 2};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT work{0, 0, kScreenWidth + frame.cx, kScreenHeight + frame.cy};
  if (::GetMonitorInfoW(::MonitorFromPoint(centre, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
  // The place is the frame's, the size the inside's: the frame must fit as well.
  const window::WindowPlace usable{work.left, work.top, work.right - work.left - frame.cx,
                                   work.bottom - work.top - frame.cy};
  return window::PlaceWindowAgain(remembered, usable);
}

// Only a window as the player sized it counts: full screen, minimised and maximised are
// states of their own.
void Win32Host::NoteWindowPlace() {
  if (!window_ || fullScreen_ || ::IsIconic(window_) || ::IsZoomed(window_)) return;
  RECT outside, inside;
  if (!::GetWindowRect(window_, &outside) || !::GetClientRect(window_, &inside)) return;
  if (inside.right <= 0 || inside.bottom <= 0) return;
  place_ = window::WindowPlace{outside.left, outside.top, inside.right, inside.bottom};
}

void Win32Host::RememberWindow() {
  if (!window_ || !keepOptions_) return;
  NoteWindowPlace();
  options_.fullScreen = fullScreen_;
  if (place_) options_.window = place_;
  window::SaveDesktopOptions(options_);
}

}  // namespace platform::win32
