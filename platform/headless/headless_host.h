// SPDX-License-Identifier: GPL-3.0-or-later
// The test backend: virtual time, scripted input, nothing on screen. The script's
// statements run one at a time at the program's idle points (reads that find nothing
// new), so a run is the same every time for the same script, clock and date.
#pragma once
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/virtual_audio.h"

namespace platform {
class Platform;
}

namespace platform::headless {

// Thrown out of the program to stop it: the script ran out, or the time limit passed.
struct Stopped {
  bool limitReached = false;
};

struct HeadlessConfig {
  double startTimeOfDay = 8 * 3600.0;
  Date startDate;
  bool mouse = true;
  double limitSeconds = 86400;
  std::vector<Statement> script;
  const uint8_t* font = nullptr;  // the game's font for `read` (byte 0 the glyph height)
  std::string outputDir = ".";    // where relative names of `shot` and `dump` point
};

class HeadlessHost : public Host {
 public:
  HeadlessHost(HeadlessConfig config, std::ostream& out, std::ostream& err);
  // The platform whose screen, state and button reads the script looks at.
  void Attach(const Platform& platform) { platform_ = &platform; }

  double Now() override { return now_; }
  double StartTimeOfDay() override { return config_.startTimeOfDay; }
  Date StartDate() override { return config_.startDate; }
  bool PollEvent(HostEvent& event) override;
  void Idle(double seconds) override;
  void Sleep(double seconds) override;
  bool OpenScreen() override { return true; }
  void CloseScreen() override {}
  void Present(const uint32_t*) override { ++frames_; }
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override { return config_.mouse; }
  // Nothing is heard; a clip takes its length of virtual time while the program waits.
  void PlayPcm(const uint8_t*, size_t count, int rate) override { audio_.Play(now_, count, rate); }
  bool WaitPcm(double seconds) override {
    Advance(audio_.WaitFor(now_, seconds));
    return audio_.Playing(now_);
  }
  void StopPcm() override { audio_.Stop(now_); }

  int frames() const { return frames_; }
  bool scriptDone() const { return next_ >= config_.script.size(); }

 private:
  int idleAfterScript_ = 0;  // idle points seen since the last statement ran
  struct Pending {
    HostEvent event;
    bool clickPress = false;  // its release waits until the program has read the buttons
  };
  void Advance(double seconds);
  bool PointerChangePending() const;
  void RunStatement();
  void Push(HostEvent event, bool clickPress = false);
  void PushKey(KeyStroke key);
  void PushButtons(int buttons, bool clickPress = false);
  std::string OutputPath(const std::string& name) const;
  void Shot(const Statement& s);
  void Dump(const Statement& s);
  void Read(const Statement& s);

  HeadlessConfig config_;
  std::ostream& out_;
  std::ostream& err_;
  const Platform* platform_ = nullptr;
  double now_ = 0;
  double waitUntil_ = 0;
  size_t next_ = 0;      // the statement to run at the next idle point
  int repeatsDone_ = 0;  // presses of a `key N` or characters of a `type` so far
  std::deque<Pending> pending_;
  int buttons_ = 0;  // as the script holds them
  bool releasePending_ = false, pressSeen_ = false;
  int releaseButtons_ = 0;
  uint64_t readsAtPress_ = 0;
  int frames_ = 0;
  VirtualAudio audio_;
};

}  // namespace platform::headless
