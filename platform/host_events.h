// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend has taken from its window and not yet handed to the platform. It keeps
// what it last said of the pointer, so that only changes are reported, and lets only the
// latest of several moves in a row stand: the mouse driver wants the place, not the path,
// and a pause during a quick sweep then holds one event instead of hundreds.
#pragma once
#include <deque>

#include "platform/host.h"

namespace platform {

class HostEventQueue {
 public:
  void Push(const HostEvent& event);
  // The pointer is at screen pixel (x, y): a move, when that is news.
  void PointerAt(int x, int y);
  // The buttons held now (bit 0 left, bit 1 right, bit 2 middle): a change, when it is one.
  void Buttons(int buttons);
  int buttons() const { return buttons_; }
  // A new window knows nothing yet: the next place and buttons are news.
  void ForgetPointer() {
    pointerX_ = pointerY_ = -1;
    buttons_ = 0;
  }
  bool Empty() const { return pending_.empty(); }
  // Takes the oldest event; false when there is none.
  bool Take(HostEvent& event);

 private:
  std::deque<HostEvent> pending_;
  int pointerX_ = -1, pointerY_ = -1;
  int buttons_ = 0;
};

}  // namespace platform
