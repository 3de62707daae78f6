// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend: one window titled MORVANT whose picture is the 640 x 480 screen
// scaled by the shared sharp scaler into the window's own pixels and drawn with
// SetDIBitsToDevice, only the rows that changed; keys by scan code, the pointer with
// latched presses, waveOut sound at the player's volume, XInput pads, and waits in
// MsgWaitForMultipleObjectsEx that end at the first input. Around the game, as on the
// desktop (win32_host_overlay.cpp): the pause, the options and the close question drawn
// over the picture while the game is held, screenshots, and MORVANT.DSK with the window's
// place.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_events.h"
#include "platform/win32/win32_pads.h"
#include "platform/win32/win32_sound.h"
#include "platform/window/desktop_options.h"
#include "platform/window/host_overlay.h"
#include "platform/window/pause_clock.h"
#include "platform/window/screenshot.h"
#include "platform/window/picture_fit.h"
#include "platform/window/sharp_scale.h"

namespace platform::win32 {

class Win32Host final : public Host {
 public:
  // `shown` false: the window is made but never shown (the tests send it messages).
  // `pads`: as XInputPads takes it (none: XInput's own, loaded when needed).
  explicit Win32Host(const window::DesktopOptions& options, bool shown = true,
                     std::optional<GetPadState> pads = std::nullopt);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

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
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override;
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override;
  bool WaitPcm(double seconds) override;
  void StopPcm() override;
  void SetAssignmentRunning(bool running) override { assignmentRunning_ = running; }

  // The options are kept in the game directory's MORVANT.DSK: read again whenever the
  // window opens, written when the player changes one or the window closes. Off for
  // tests, which keep their own. `scalingGiven`: the command line chose the scaling,
  // which then holds for this run.
  void KeepOptionsInGameDirectory(bool scalingGiven);

  // For tests and measurements: what the window is doing.
  HWND window() const { return window_; }
  bool fullScreen() const { return fullScreen_; }
  // Where the picture is in the window's pixels.
  const window::PictureRect& pictureRect() const { return fit_.dest; }
  bool holding() const { return holding_; }  // the game is held inside a call of the host
  const window::HostOverlay& overlay() const { return overlay_; }
  const window::DesktopOptions& options() const { return options_; }
  const WaveSound& sound() const { return sound_; }
  const XInputPads& pads() const { return pads_; }
  // Where the last screenshot went ("" when none was taken or it failed).
  const std::string& lastScreenshot() const { return lastScreenshot_; }
  // The picture as the window shows it now, overlay and all (640 x 480).
  const std::vector<uint32_t>& shownPicture() const { return layerOn_ ? composed_ : picture_; }

 private:
  static constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  bool Key(WPARAM w, LPARAM l);
  void Pointer(LPARAM l, int buttons);
  void Pump();
  void Wait(double seconds);
  void Resized(int width, int height);
  void Refit();
  void ScaleRows(int top, int bottom);
  void Draw(HDC dc, int x, int y, int w, int h);
  void DrawPicture(int top, int bottom);
  void ToggleFullScreen();

  // Around the game (win32_host_overlay.cpp).
  double RealNow() const;
  bool OnHostKey(unsigned virtualKey, bool repeat);
  bool OnOverlayClick(LPARAM l, int button);
  void ReadPads();
  void Apply(const window::HostOverlay::Outcome& outcome);
  void ApplyOption(int line);
  void EndNow();
  void HoldWhileShown();
  void ShowLayer();
  void Compose(int first, int count);
  void TakeScreenshot();
  double UntilFlashEnds() const;
  void EndFlashIfDue();
  void ReloadOptions();
  void NoteWindowPlace();
  void RememberWindow();
  window::WindowPlace OpeningPlace(SIZE& frame) const;

  LARGE_INTEGER start_{}, frequency_{};
  window::PauseClock pause_;
  double startTimeOfDay_ = 0;
  Date startDate_;
  window::DesktopOptions options_;
  window::HostOverlay overlay_{options_};
  bool shown_ = true;
  bool keepOptions_ = false, scalingGiven_ = false;
  bool assignmentRunning_ = false;
  bool quit_ = false;  // the game has been told to end
  std::atomic<bool> holding_ = false;
  HANDLE ending_ = nullptr;  // set by a console's close, a logoff or a shutdown

  HWND window_ = nullptr;
  HostEventQueue events_;
  std::vector<uint32_t> picture_;   // the 640 x 480 screen as the game last showed it
  std::vector<uint32_t> layer_;     // what is drawn over it
  std::vector<uint32_t> composed_;  // the two together, while the layer is on
  bool layerOn_ = false;
  std::vector<uint32_t> pixels_;    // the window's pixels, the picture scaled in its place
  int width_ = 0, height_ = 0;
  window::PictureFit fit_;
  window::SharpScale sharp_;
  bool fullScreen_ = false;
  WINDOWPLACEMENT windowed_{};
  LONG_PTR windowedStyle_ = 0;
  // The window's last place while neither full screen, minimised nor maximised.
  std::optional<window::WindowPlace> place_;
  window::ScreenFlash flash_;
  std::string lastScreenshot_;
  WaveSound sound_;
  XInputPads pads_;
};

}  // namespace platform::win32
