// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader every program shares (platform/settings_file.h), on its own: the
// lines it finds in the text at once, in pieces of every small size (a CR LF split
// between two pieces, a piece that ends at a ^Z) and in the file as Files reads it must
// be the same lines, and a reader stopped after two lines must have seen the first two.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_dir.h"
#include "outcome.h"
#include "platform/files.h"
#include "platform/settings_file.h"

namespace {

struct Line {
  std::string key, value;
  bool hasEquals, whole;
  bool operator==(const Line&) const = default;
};

platform::SettingLineSplitter::Visit Collect(std::vector<Line>& lines, size_t most = SIZE_MAX) {
  return [&lines, most](const platform::SettingLine& l) {
    if (l.key.size() + l.value.size() > platform::kMaxSettingLine) std::abort();
    if (!l.hasEquals && !(l.key.empty() && l.value.empty())) std::abort();
    lines.push_back({std::string(l.key), std::string(l.value), l.hasEquals, l.whole});
    return lines.size() < most;
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Line> atOnce, inPieces, fromFile, firstTwo;
  platform::ReadSettingLines(text, Collect(atOnce));

  platform::SettingLineSplitter splitter(Collect(inPieces));
  for (size_t at = 0, piece = 1; at < size; at += piece, piece = piece % 7 + 1) {
    if (!splitter.Feed(text.substr(at, piece))) break;
  }
  splitter.Finish();

  morvant::fuzz::WriteInput("MORVANT.INI", data, size);
  if (platform::ReadSettingLines(platform::Files{}, "MORVANT.INI", Collect(fromFile)) !=
      platform::SettingsRead::kRead)
    std::abort();
  platform::ReadSettingLines(text, Collect(firstTwo, 2));

  const std::vector<Line> expectedTwo(atOnce.begin(), atOnce.begin() + std::min<size_t>(2, atOnce.size()));
  if (inPieces != atOnce || fromFile != atOnce || firstTwo != expectedTwo) std::abort();
  if (morvant::fuzz::DigestsWanted()) {
    morvant::fuzz::Digest d;
    for (const Line& l : atOnce) {
      d.Add(l.key);
      d.Add(std::string_view("="));
      d.Add(l.value);
      d.Add(static_cast<uint64_t>(l.hasEquals * 2 + l.whole));
    }
    morvant::fuzz::PrintDigest(d);
  }
  return 0;
}
