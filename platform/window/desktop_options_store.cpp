// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/desktop_options_store.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/settings_file.h"

namespace platform::window {
namespace {

// Lines past this much of an old file are not carried into the new one: a file of any
// size costs little to rewrite, and ours are a few lines.
constexpr size_t kKeptText = 64 * 1024;

std::string FileText() {
  std::string text;
  ReadSettingLines(Files(), kDesktopOptionsFile, [&text](const SettingLine& line) {
    text.append(line.text).append("\n");
    return text.size() < kKeptText;
  });
  return text;
}

}  // namespace

DesktopOptions LoadDesktopOptions(const DesktopOptions& defaults, std::vector<std::string>& problems) {
  DesktopOptions options = defaults;
  ReadDesktopOptionsFile(Files(), options, problems);
  return options;
}

DesktopOptions OptionsOfGameDirectory() {
  std::vector<std::string> problems;
  const DesktopOptions options = LoadDesktopOptions({}, problems);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return options;
}

bool SaveDesktopOptions(const DesktopOptions& options) {
  const std::string old = FileText();
  const std::string text = WriteDesktopOptions(old, options);
  if (text == old) return true;
  return Files().Write(kDesktopOptionsFile, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace platform::window
