// SPDX-License-Identifier: GPL-3.0-or-later
// The backend as the programs reach it. The platform may hold back the end of a pause
// (see Platform::PauseUnlessInput) so that the pause and the read after it make one wait;
// whatever would let the player or the program notice the difference (a time read, a
// frame, a sound, text, a child program, another wait) first serves what was held back,
// through `settle`. Questions that change nothing and depend on no moment go straight on.
#pragma once
#include <functional>
#include <utility>

#include "platform/host.h"

namespace platform {

class SettlingHost final : public Host {
 public:
  SettlingHost(Host& backend, std::function<void()> settle)
      : backend_(backend), settle_(std::move(settle)) {}

  double Now() override { return Settled().Now(); }
  double StartTimeOfDay() override { return backend_.StartTimeOfDay(); }
  Date StartDate() override { return backend_.StartDate(); }
  bool PollEvent(HostEvent& event) override { return Settled().PollEvent(event); }
  void Idle(double seconds) override { Settled().Idle(seconds); }
  bool IdleEndsAtInput() const override { return backend_.IdleEndsAtInput(); }
  void Sleep(double seconds) override { Settled().Sleep(seconds); }
  bool OpenScreen() override { return Settled().OpenScreen(); }
  void CloseScreen() override { Settled().CloseScreen(); }
  void Present(const uint32_t* pixels) override { Settled().Present(pixels); }
  void ShowRows(int first, int count, const RowPainter& paint) override {
    Settled().ShowRows(first, count, paint);
  }
  bool NeedsWholeFrame() const override { return backend_.NeedsWholeFrame(); }
  void WriteText(std::string_view utf8) override { Settled().WriteText(utf8); }
  bool HasPointingDevice() override { return backend_.HasPointingDevice(); }
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override {
    Settled().PlayPcm(samples, count, rate);
  }
  bool WaitPcm(double seconds) override { return Settled().WaitPcm(seconds); }
  void StopPcm() override { Settled().StopPcm(); }
  void ChildStarts(std::string_view name) override { Settled().ChildStarts(name); }
  void ChildEnds(std::string_view name, bool started, int code) override {
    Settled().ChildEnds(name, started, code);
  }
  void SetAssignmentRunning(bool running) override { Settled().SetAssignmentRunning(running); }
  void AskForText(bool asking) override { Settled().AskForText(asking); }

 private:
  Host& Settled() {
    settle_();
    return backend_;
  }
  Host& backend_;
  std::function<void()> settle_;
};

}  // namespace platform
