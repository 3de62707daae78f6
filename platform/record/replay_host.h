// SPDX-License-Identifier: GPL-3.0-or-later
// A Host that answers from a recording. It passes the screen, the text and (when it keeps
// a pace) the sound to the host it wraps, and at the idle point where it hands over
// ("take over") it gives that host every call from then on. A program that asks for
// something other than what was recorded at that point stops the replay (Diverged):
// a replay never guesses.
#pragma once
#include <deque>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/record/tape.h"

namespace platform::record {

// Thrown out of the program when the replay parts from the recording.
struct Diverged {
  uint64_t idlePoint = 0;
  std::string message;  // the idle point and both requests, as a sentence
};

struct ReplayOptions {
  // The idle point at which the wrapped host takes over; none: the recording plays to its
  // end, and the wrapped host takes over only where a recording that never ended runs out.
  std::optional<uint64_t> takeOverAt;
  // Recorded time against real (wrapped host) time: 1 plays at the recorded pace, 2
  // twice as fast; 0 keeps no pace at all: the wrapped host's clock is a virtual one
  // (the runner's), moved on by the recorded time, so that its time limit holds.
  double speed = 0;
};

class ReplayHost final : public Host {
 public:
  // `recording` stays the caller's, and is read as the replay goes.
  ReplayHost(Host& inner, RecordingReader& recording, ReplayOptions options);
  void Attach(const Platform& platform) { snapshot_.Attach(platform, rec_.header().version); }

  bool takenOver() const { return takenOver_; }
  // The recording's last idle point, once the screen and state there were found as
  // recorded.
  std::optional<uint64_t> endMatched() const { return endMatched_; }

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
  void SetAssignmentRunning(bool running) override { inner_.SetAssignmentRunning(running); }
  void AskForText(bool asking) override { inner_.AskForText(asking); }

 private:
  // The recorded answer at this position if it is of one of `kinds`; a recorded answer
  // of another kind here, or one passed by, is a divergence. `asked` says what the
  // program asks for, for the message.
  const Entry* Take(std::initializer_list<Entry::Kind> kinds, const char* asked);
  // The recorded answer at this position if it is of `kind`; else nothing, and no parting.
  const Entry* TakeIf(Entry::Kind kind);
  // The recorded answer after the one taken.
  void Advance();
  // Recorded time passes; a jump the recording host made (it fell behind, the machine
  // slept) passes at once, without a wait.
  void Pass(double seconds, bool jump = false);
  // A call that the recording holds no answer for: nothing may be recorded here.
  void Nothing(const char* asked);
  [[noreturn]] void Diverge(const std::string& what) const;
  void Verify(const char* what, uint32_t recorded, uint32_t here, const char* whose);
  void KeepPace();
  void TakeOver();
  bool Replaying() const { return !takenOver_; }

  Host& inner_;
  RecordingReader& rec_;
  ReplayOptions options_;
  std::optional<Entry> next_;  // the next entry to answer with
  Entry taken_;                // the last one answered with
  Cursor cursor_;
  double now_ = 0;
  double innerBase_ = 0;  // the wrapped host's time when recorded time was 0 (or took over)
  bool takenOver_ = false;
  std::optional<uint64_t> endMatched_;
  std::deque<HostEvent> playerEvents_;  // from the wrapped host, for after the take-over
  Snapshot snapshot_;
};

}  // namespace platform::record
