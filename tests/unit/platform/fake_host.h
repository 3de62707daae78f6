// SPDX-License-Identifier: GPL-3.0-or-later
// A host for the platform's tests: time moves only when told, events are queued by hand
// (or timed to arrive during a wait), and every call the platform makes is counted.
#pragma once
#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace platform::testing {

class FakeHost : public Host {
 public:
  double Now() override { return now; }
  double StartTimeOfDay() override { return startTimeOfDay; }
  Date StartDate() override { return startDate; }
  bool PollEvent(HostEvent& event) override {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
  }
  // A timed event ends a wait that ends at input when it arrives; any other wait runs
  // on and finds it waiting.
  void Idle(double seconds) override {
    ++idles;
    double end = now + seconds;
    if (endsAtInput && !timed.empty()) end = std::min(end, std::max(now, timed.front().first));
    now = end;
    Arrive();
  }
  void Sleep(double seconds) override {
    ++sleeps;
    now += seconds;
    Arrive();
  }
  bool OpenScreen() override { return screenAvailable; }
  void CloseScreen() override { ++closes; }
  void Present(const uint32_t* pixels) override {
    ++presents;
    presentedAt = now;
    lastTopLeft = pixels[0];
    lastFrame.assign(pixels, pixels + 640 * 480);
  }
  void WriteText(std::string_view utf8) override { text += utf8; }
  bool HasPointingDevice() override { return mouse; }
  bool IdleEndsAtInput() const override { return endsAtInput; }

  void Key(KeyStroke k) { events.push_back(KeyEvent(k)); }
  static HostEvent KeyEvent(KeyStroke k) {
    HostEvent e;
    e.type = HostEvent::Type::Key;
    e.key = k;
    return e;
  }
  // `event` arrives at `at` (events are timed in the order they come).
  void At(double at, const HostEvent& event) { timed.emplace_back(at, event); }
  void Pointer(int x, int y) {
    HostEvent e;
    e.type = HostEvent::Type::PointerMove;
    e.x = x;
    e.y = y;
    events.push_back(e);
  }
  void Buttons(int b) {
    HostEvent e;
    e.type = HostEvent::Type::PointerButtons;
    e.buttons = b;
    events.push_back(e);
  }

  double now = 0;
  double startTimeOfDay = 8 * 3600;
  Date startDate;
  bool screenAvailable = true, mouse = true, endsAtInput = false;
  std::deque<HostEvent> events;
  std::deque<std::pair<double, HostEvent>> timed;
  int idles = 0, sleeps = 0, presents = 0, closes = 0;
  uint32_t lastTopLeft = 0;
  double presentedAt = -1;
  std::vector<uint32_t> lastFrame;
  std::string text;

 private:
  void Arrive() {
    while (!timed.empty() && timed.front().first <= now) {
      events.push_back(timed.front().second);
      timed.pop_front();
    }
  }
};

}  // namespace platform::testing
