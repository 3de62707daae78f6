// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/desktop_options_store.h"

#include "platform/files.h"

namespace platform::sdl {
namespace {

std::string FileText() {
  const auto bytes = Files().Read(kDesktopOptionsFile);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

DesktopOptions LoadDesktopOptions(const DesktopOptions& defaults, std::vector<std::string>& problems) {
  DesktopOptions options = defaults;
  ReadDesktopOptions(FileText(), options, problems);
  return options;
}

bool SaveDesktopOptions(const DesktopOptions& options) {
  const std::string old = FileText();
  const std::string text = WriteDesktopOptions(old, options);
  if (text == old) return true;
  return Files().Write(kDesktopOptionsFile, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace platform::sdl
