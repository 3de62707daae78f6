// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend: one window titled MORVANT whose picture is the 640 x 480 screen
// scaled by the shared sharp scaler into the window's own pixels and drawn with
// SetDIBitsToDevice, only the rows that changed; keys by scan code, the pointer with
// latched presses, waveOut sound, and waits in MsgWaitForMultipleObjects that end at
// the first input.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/host_events.h"
#include "platform/win32/win32_sound.h"
#include "platform/window/desktop_options.h"
#include "platform/window/picture_fit.h"
#include "platform/window/sharp_scale.h"

namespace platform::win32 {

class Win32Host final : public Host {
 public:
  explicit Win32Host(const window::DesktopOptions& options);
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

  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  bool Key(WPARAM w, LPARAM l);
  void Pointer(LPARAM l, int buttons);
  void Pump();
  void WaitForMessage(double seconds);
  void Resized(int width, int height);
  void ScaleRows(int top, int bottom);
  void Draw(HDC dc, int x, int y, int w, int h);
  void ToggleFullScreen();

  window::Scaling scaling_;
  LARGE_INTEGER start_{}, frequency_{};
  double startTimeOfDay_ = 0;
  Date startDate_;

  HWND window_ = nullptr;
  HostEventQueue events_;
  std::vector<uint32_t> picture_;  // the 640 x 480 screen as last shown
  std::vector<uint32_t> pixels_;   // the window's pixels, the picture scaled in its place
  int width_ = 0, height_ = 0;
  window::PictureFit fit_;
  window::SharpScale sharp_;
  bool fullScreen_ = false;
  WINDOWPLACEMENT windowed_{};
  LONG_PTR windowedStyle_ = 0;
  WaveSound sound_;
};

}  // namespace platform::win32
