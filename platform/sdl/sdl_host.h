// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop backend: a window that shows the 640 x 480 screen fitted to its size, the
// keyboard and the mouse as the programs expect them, and real time.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_events.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/window/host_overlay.h"
#include "platform/window/pause_clock.h"
#include "platform/window/screenshot.h"
#include "platform/sdl/window_picture.h"
#include "platform/window/desktop_options.h"

// SDL's own types stay out of this header, so that a program's main and the tests can
// hold a host without SDL's headers.
struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;
union SDL_Event;

namespace platform::sdl {

class SdlHost final : public Host {
 public:
  explicit SdlHost(const window::DesktopOptions& options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  double Now() override;
  double StartTimeOfDay() override { return startTimeOfDay_; }
  Date StartDate() override { return startDate_; }
  bool PollEvent(HostEvent& event) override;
  void Idle(double seconds) override;
  bool IdleEndsAtInput() const override { return true; }
  void Sleep(double seconds) override;
  bool OpenScreen() override;
  void CloseScreen() override;
  void Present(const uint32_t* pixels) override;
  void ShowRows(int first, int count, const RowPainter& paint) override;
  bool NeedsWholeFrame() const override { return picture_.lost(); }
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override { return true; }
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override {
    audio_.Play(samples, count, rate);
  }
  bool WaitPcm(double seconds) override { return audio_.Wait(seconds); }
  void StopPcm() override { audio_.Stop(); }
  void SetAssignmentRunning(bool running) override { assignmentRunning_ = running; }

  // The options are kept in the game directory's MORVANT.DSK: read again whenever the
  // window opens (a program started meanwhile may have changed them), written when the
  // player changes one or the window closes. Off for tests, which keep their own.
  void KeepOptionsInGameDirectory() { keepOptions_ = true; }

  // For tests and measurements: what the window is doing.
  bool FullScreen() const;
  std::string RendererName() const { return picture_.RendererName(); }
  // Where the picture is in the window's pixels, as last drawn.
  const window::PictureFit& fit() const { return picture_.fit(); }
  const SdlAudio& audio() const { return audio_; }
  const window::HostOverlay& overlay() const { return overlay_; }
  const window::DesktopOptions& options() const { return options_; }
  const Controllers& controllers() const { return controllers_; }
  // Where the last screenshot went ("" when none was taken or it failed).
  const std::string& lastScreenshot() const { return lastScreenshot_; }

 private:
  // Waits up to `seconds` for one event of the display system and takes it in.
  void WaitForEvent(double seconds);
  bool NextSdlEvent(SDL_Event& e);
  void TakeIn(const SDL_Event& e);
  void OnKeyDown(const SDL_KeyboardEvent& e);
  void OnText(const SDL_TextInputEvent& e);
  void TakeInWindowEvents(const SDL_WindowEvent& first);
  void TakeInHangUp();
  bool OnWindowEvent(const SDL_WindowEvent& e);
  void MovePointer(int x, int y);

  void ToggleFullScreen();
  bool WindowManagerFrames() const;
  void SpreadOverDisplay();
  void DestroyWindow();

  // Around the game (sdl_host_overlay.cpp): the host's own keys, the overlay, the pause.
  double RealNow() const;
  bool OnHostKey(const SDL_KeyboardEvent& e);
  bool OnOverlayClick(int windowX, int windowY, int button);
  void OnControllerEvent(const SDL_Event& e);
  void Apply(const window::HostOverlay::Outcome& outcome);
  void ApplyOption(int line);
  void HoldWhileShown();
  void ShowLayer();
  void TakeScreenshot();
  void EndFlashIfDue();
  double UntilFlashEnds() const;
  void ReloadOptions();
  void NoteWindowPlace();
  void RememberWindow();
  window::WindowPlace OpeningPlace();

  std::chrono::steady_clock::time_point start_;
  window::PauseClock pause_;
  window::DesktopOptions options_;
  window::HostOverlay overlay_{options_};
  bool holding_ = false;  // inside the loop that holds the game
  bool assignmentRunning_ = false;
  bool keepOptions_ = false;
  std::vector<uint32_t> layer_;  // what is drawn over the picture
  window::ScreenFlash flash_;
  std::string lastScreenshot_;
  Controllers controllers_;
  // The window's last size and place while not full screen, kept for its next opening.
  std::optional<window::WindowPlace> windowed_;
  // The window as it was before it was spread borderless over the display (full screen
  // where no window manager gives it).
  std::optional<window::WindowPlace> spread_;
  double startTimeOfDay_ = 0;
  Date startDate_;

  SDL_Window* window_ = nullptr;
  WindowPicture picture_;
  bool quit_ = false;  // a close request or a signal has been taken in
  SdlAudio audio_;
  HostEventQueue events_;
  double lastAsked_ = -1;  // when the display system was last asked for news
  // A text-input event follows the key press that typed it and inherits its repeat flag
  // and modifiers.
  bool lastKeyRepeat_ = false;
  uint16_t lastKeyMod_ = 0;
};

}  // namespace platform::sdl
