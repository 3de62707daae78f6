// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's look at the first ten bytes of MORVANT.INI, through its whole chain.
// The bytes after them (which the launcher never reads) stand for what its children
// answer: each child the launcher starts ends at once with the next of them as its exit
// code, 0xFF for a child that cannot be started, and 0 once they run out. So the chain's
// turns (the setup program and the game sending each other back and forth) and the
// final message of every code are reached, which a file of ten bytes alone never could.
#include <cstdlib>
#include <string>

#include "fuzz_dir.h"
#include "fuzz_game.h"
#include "launcher/launcher.h"
#include "outcome.h"
#include "platform/process.h"

namespace {

constexpr size_t kMarkerBytes = 10;
constexpr size_t kMostChildren = 6;  // each start of the game shows the title first

std::string answers;  // the children's exit codes still to come
std::string started;  // the children started, for the digest

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    platform::SetChildStarter([](const std::string& name) {
      started += name + ';';
      if (answers.empty()) return platform::ChildResult{true, 0};
      const auto code = static_cast<uint8_t>(answers[0]);
      answers.erase(0, 1);
      if (code == 0xFF) return platform::ChildResult{false, platform::dos_error::kFileNotFound};
      return platform::ChildResult{true, code};
    });
    return true;
  }();
  (void)once;
  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  const size_t skip = std::min(size, kMarkerBytes);
  answers.assign(reinterpret_cast<const char*>(data) + skip,
                 std::min(size - skip, kMostChildren));
  started.clear();
  const auto input = morvant::fuzz::FreshPlatform();
  morvant::fuzz::FuzzMachine& m = *input;
  for (size_t i = 0; i <= kMostChildren; ++i) m.host->Key(' ');  // each title cut short
  const int code = morvant::LauncherMain(m.platform);
  if (code != 0) std::abort();
  m.host->text += started;
  morvant::fuzz::ReportOutcome(m, code);
  return 0;
}
