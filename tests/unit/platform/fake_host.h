// SPDX-License-Identifier: GPL-3.0-or-later
// A host for the platform's tests: time moves only when told, events are queued by hand,
// and every call the platform makes is counted.
#pragma once
#include <deque>
#include <string>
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
  void Idle(double seconds) override {
    ++idles;
    now += seconds;
  }
  void Sleep(double seconds) override {
    ++sleeps;
    now += seconds;
  }
  bool OpenScreen() override { return screenAvailable; }
  void CloseScreen() override { ++closes; }
  void Present(const uint32_t* pixels) override {
    ++presents;
    lastTopLeft = pixels[0];
    lastFrame.assign(pixels, pixels + 640 * 480);
  }
  void WriteText(std::string_view utf8) override { text += utf8; }
  bool HasPointingDevice() override { return mouse; }
  bool IdleEndsAtInput() const override { return endsAtInput; }

  void Key(KeyStroke k) {
    HostEvent e;
    e.type = HostEvent::Type::Key;
    e.key = k;
    events.push_back(e);
  }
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
  int idles = 0, sleeps = 0, presents = 0, closes = 0;
  uint32_t lastTopLeft = 0;
  std::vector<uint32_t> lastFrame;
  std::string text;
};

}  // namespace platform::testing
