// SPDX-License-Identifier: GPL-3.0-or-later
// The browser backend: the page's canvas shows the 640 x 480 screen, the browser's key
// and pointer events become the programs' input, Web Audio plays the sound, and the
// programs' waits give the browser its turn (Asyncify), so the page stays responsive
// while the programs run their own loops as they stand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_events.h"
#include "platform/shown_screen.h"
#include "platform/window/controller_map.h"
#include "platform/window/desktop_options.h"
#include "platform/window/host_overlay.h"
#include "platform/window/pause_clock.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;

namespace platform::web {

// What the page's address asks for. A test page (`?test`) starts at a fixed clock and
// date, as the headless runner's --clock and --date do.
struct PageOptions {
  bool test = false;
  double startTimeOfDay = -1;  // seconds since midnight; below 0: the real time
  Date startDate;              // used when startTimeOfDay is set
};

class WebHost final : public Host {
 public:
  explicit WebHost(const PageOptions& options);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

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
  bool HasPointingDevice() override { return true; }
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override;
  bool WaitPcm(double seconds) override;
  void StopPcm() override;
  void AskForText(bool asking) override;
  void SetAssignmentRunning(bool running) override;

  // A pointer event of the page, in screen pixels; buttons as the page's (bit 0 left,
  // bit 1 right, bit 2 middle).
  static void OnPointer(int x, int y, int buttons);
  // The browser is about to show a frame of the page: the canvas gets the latest frame.
  static void OnAnimationFrame();
  // The host's keys the page takes itself (the controller's Back).
  static void OnHostKey(window::OverlayKey key);
  // The tab or the window lost the focus (hidden, another window chosen) or has it back.
  static void OnFocus(bool gained);
  // The page has gone to full screen or left it, by the player's wish or the browser's.
  static void OnFullScreen(bool on);
  // The tab is about to close: true when the player is to be asked first (an assignment
  // runs). When the player stays, OnCloseKept.
  static bool OnCloseRequested();
  static void OnCloseKept();
  // A key from the on-screen keyboard, as DOS gives it.
  static void OnKey(int character, int scan, bool repeat);
  // The game controller: a button pressed (a window::PadButton), the left stick moved
  // (`across` or down, -32768 to 32767).
  static void OnPadButton(int button);
  static void OnPadStick(bool across, int value);
  // The overlay's state for the test hook: what is shown, the chosen line, the lines.
  static std::string OverlayReport();

 private:
  static int OnKeyDown(int type, const EmscriptenKeyboardEvent* e, void* self);
  static int OnBlur(int type, const EmscriptenFocusEvent* e, void* self);
  void MovePointer(int x, int y);
  void PushKey(const KeyStroke& stroke);
  void InputArrived();
  double TakeOwed();
  bool TakePageKey(const EmscriptenKeyboardEvent& e);

  // While the overlay holds the game no time passes for the programs: Now() stands
  // still, and every wait of theirs lasts until it lets go.
  bool Paused() const { return overlay_.HoldsGame(); }
  double RealNow() const;
  void WaitWhilePaused();
  void Apply(const window::HostOverlay::Outcome& outcome);
  void ApplyOption(int line);
  void ApplyAllOptions();
  void ShowOverlay();
  void OverlayPress(int x, int y, int buttons);
  void TakePadPress(const window::ControllerPress& press);

  void LoadOptions();

  static WebHost* page_;  // the host the page's events and draws go to
  window::DesktopOptions options_;
  window::HostOverlay overlay_{options_};
  window::PauseClock pause_;
  window::Stick stick_;
  std::vector<uint8_t> layer_;  // the overlay as RGBA bytes, as the page's canvas takes it
  int pointerButtons_ = 0;      // the page's buttons as last reported
  bool assignmentRunning_ = false;
  bool quitAsked_ = false;

  double start_ = 0;  // milliseconds, the browser's monotonic clock
  double startTimeOfDay_ = 0;
  Date startDate_;

  HostEventQueue events_;

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Rect ChangedRect(const uint32_t* pixels, RowBand rows);
  void DrawLatest();
  void ShowRect(const uint32_t* pixels, const Rect& r);

  std::vector<uint32_t> latest_;  // the frame as the program last handed it over
  RowBand due_;                   // its rows changed since the canvas was drawn
  std::vector<uint32_t> shown_;   // the frame as last drawn on the canvas
  std::vector<uint8_t> rgba_;    // the same as the canvas takes it
  double owed_ = 0;        // idle waiting not yet taken, in seconds
  double soundUntil_ = 0;  // when everything handed to PlayPcm is over, in Now() seconds
};

}  // namespace platform::web
