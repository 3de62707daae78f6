// SPDX-License-Identifier: GPL-3.0-or-later
// Who starts a child, and what the screen does around it: the same wherever processes
// are started.
#include <utility>

#include "platform/platform.h"
#include "platform/process.h"

namespace platform {
namespace {

ChildStarter& Starter() {
  static ChildStarter starter;
  return starter;
}

}  // namespace

void SetChildStarter(ChildStarter starter) {
  Starter() = std::move(starter);
}

ChildResult RunChild(Platform& p, const std::string& name) {
  p.SetMode(kModeText);
  const ChildStarter& starter = Starter();
  p.host().ChildStarts(name);
  const ChildResult result = starter ? starter(name) : StartProcess(name);
  p.host().ChildEnds(name, result.started, result.code);
  return result;
}

}  // namespace platform
