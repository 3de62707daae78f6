// SPDX-License-Identifier: GPL-3.0-or-later
// A Host that records: it passes every call to the host it wraps and writes down every
// answer the program could not have known beforehand, with where in the run it was
// asked. The clock it gives the program moves by exactly the time each wait asked for
// (the wrapped host is made to keep pace with it), so that only input, sound waits and
// the rare stall need writing down.
#pragma once
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/record/tape.h"

namespace platform::record {

// How far the host may fall behind the clock it gives (a stall, a machine asleep) before
// the clock jumps ahead to meet it, as a recorded answer.
constexpr double kMaxLagSeconds = 0.25;
// A check of the screen and state is written at an idle point after input, at most
// this often, and at least every kCheckEverySeconds.
constexpr double kCheckAfterInputSeconds = 0.5;
constexpr double kCheckEverySeconds = 2.0;

class RecordingHost final : public Host {
 public:
  // Writes the heading at once (the start time, date and pointing device come from
  // `inner`; `header`'s other fields are the caller's). `out` stays the caller's.
  RecordingHost(Host& inner, std::FILE* out, Header header);
  void Attach(const Platform& platform) { snapshot_.Attach(platform); }
  // The program has ended: the closing line, with the screen and state as they were at
  // the last idle point.
  void Finish();

  double Now() override;
  double StartTimeOfDay() override;
  Date StartDate() override;
  bool PollEvent(HostEvent& event) override;
  void Idle(double seconds) override;
  void Sleep(double seconds) override;
  bool OpenScreen() override;
  void CloseScreen() override;
  void Present(const uint32_t* pixels) override;
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override;
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override;
  bool WaitPcm(double seconds) override;
  void StopPcm() override;
  void ChildStarts(std::string_view name) override;
  void ChildEnds(std::string_view name, bool started, int code) override;
  // Only the host's own question depends on it: nothing the run does, so not recorded.
  void SetAssignmentRunning(bool running) override { inner_.SetAssignmentRunning(running); }
  // Nothing of the game changes with it, so the recording keeps no trace of it.
  void AskForText(bool asking) override { inner_.AskForText(asking); }

 private:
  void Write(Entry entry);
  // Lets the wrapped host's time catch up with ours (waiting for it with `idle`), or ours
  // jump to its when it fell too far behind.
  void KeepPace(bool idle);
  double InnerTime() { return inner_.Now() - innerStart_; }
  void CheckIfDue();

  Host& inner_;
  std::FILE* out_;
  Header header_;
  Cursor cursor_;
  Position lastWritten_;
  bool unflushed_ = false;
  double now_ = 0, innerStart_ = 0;
  Snapshot snapshot_;
  uint32_t idleScreen_ = 0, idleState_ = 0;  // as at the last idle point
  bool inputSinceCheck_ = false;
  double lastCheck_ = 0;
  bool finished_ = false;
};

}  // namespace platform::record
