// SPDX-License-Identifier: GPL-3.0-or-later
// A backend for unit tests: virtual time, queued input events, the last frame kept.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/virtual_audio.h"

namespace morvant::testing {

class TestHost : public platform::Host {
 public:
  double Now() override { return now_; }
  double StartTimeOfDay() override { return 8 * 3600.0; }
  platform::Date StartDate() override { return {}; }
  bool PollEvent(platform::HostEvent& e) override {
    if (events_.empty() || events_.front().at > now_) return false;
    e = events_.front().event;
    events_.pop_front();
    return true;
  }
  // A read found nothing: time moves on and the next staged step (if any) happens.
  void Idle(double seconds) override {
    ++idleCount;
    now_ += seconds;
    if (!steps_.empty()) {
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    }
  }
  // Stages input for a later idle point, one step per idle, as a player would act
  // while the program waits.
  void AtIdle(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Sleep(double seconds) override { now_ += seconds; }
  bool OpenScreen() override { return screenAvailable; }
  void CloseScreen() override {}
  void Present(const uint32_t* pixels) override {
    frame.assign(pixels, pixels + platform::kScreenWidth * platform::kScreenHeight);
    ++presentCount;
  }
  void WriteText(std::string_view utf8) override { text += utf8; }
  bool HasPointingDevice() override { return pointingDevice; }
  // Sound as in the headless runner: silent, each clip taking its length of virtual time.
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override {
    audio.Play(now_, count, rate);
    pcm.insert(pcm.end(), samples, samples + count);
    pcmRate = rate;
  }
  bool WaitPcm(double seconds) override {
    now_ += audio.WaitFor(now_, seconds);
    return audio.Playing(now_);
  }
  void StopPcm() override { audio.Stop(now_); }

  void Key(uint8_t ch, uint8_t scan = 0) {
    platform::HostEvent e;
    e.type = platform::HostEvent::Type::Key;
    e.key = {ch, scan};
    Queue(e);
  }
  void Pointer(int x, int y, int buttons) {
    platform::HostEvent move;
    move.type = platform::HostEvent::Type::PointerMove;
    move.x = x;
    move.y = y;
    Queue(move);
    platform::HostEvent press;
    press.type = platform::HostEvent::Type::PointerButtons;
    press.buttons = buttons;
    Queue(press);
  }
  void Quit() {
    platform::HostEvent e;
    e.type = platform::HostEvent::Type::Quit;
    Queue(e);
  }
  // Events queued from now on arrive only once virtual time has reached `time`, as input
  // given while the program is busy (a button let go during a pause).
  void ArriveAt(double time) { arriveAt_ = time; }

  bool screenAvailable = true;
  bool pointingDevice = true;
  int idleCount = 0;
  int presentCount = 0;
  std::string text;                // what the program wrote in text mode
  std::vector<uint32_t> frame;     // the last frame shown
  platform::VirtualAudio audio;    // the clips played and their time
  std::vector<uint8_t> pcm;        // every sample played, in order
  int pcmRate = 0;                 // of the last clip

 private:
  struct Pending {
    double at;
    platform::HostEvent event;
  };
  void Queue(const platform::HostEvent& e) { events_.push_back({arriveAt_, e}); }
  double now_ = 0;
  double arriveAt_ = 0;
  std::deque<Pending> events_;
  std::deque<std::function<void()>> steps_;
};

// A game on the test backend, in the graphics mode with the game's palette, as after
// start-up; the shared state is otherwise as at program start.
struct TestGame {
  TestGame() : platform(host), game(std::make_unique<Game>(platform)) {
    platform.SetMode(platform::kModeGraphics);
    platform.video.SetIdentityAttributes();
  }
  TestHost host;
  platform::Platform platform;
  std::unique_ptr<Game> game;
  Game& g() { return *game; }
};

}  // namespace morvant::testing
