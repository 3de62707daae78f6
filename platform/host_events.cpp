// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_events.h"

namespace platform {

// Queues events in order of arrival: Push appends and Take removes from the front. A move replaces
// only a move at the very back, so it never passes a key or button event.
void HostEventQueue::Push(const HostEvent& event) {
  if (event.type == HostEvent::Type::PointerMove && !pending_.empty() &&
      pending_.back().type == HostEvent::Type::PointerMove) {
    pending_.back() = event;
    return;
  }
  pending_.push_back(event);
}

void HostEventQueue::PointerAt(int x, int y) {
  // The stored place starts at (-1, -1), so a first report of (0, 0) is still news.
  if (x == pointerX_ && y == pointerY_) return;
  pointerX_ = x;
  pointerY_ = y;
  HostEvent e;
  e.type = HostEvent::Type::PointerMove;
  e.x = x;
  e.y = y;
  Push(e);
}

void HostEventQueue::Buttons(int buttons) {
  if (buttons == buttons_) return;
  buttons_ = buttons;
  HostEvent e;
  e.type = HostEvent::Type::PointerButtons;
  e.buttons = buttons;
  Push(e);
}

bool HostEventQueue::Take(HostEvent& event) {
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

}  // namespace platform
