// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_file.h"

#include <algorithm>

#include "platform/files.h"

namespace platform {
namespace {

// Cuts settings text, arriving in pieces of whatever size, into lines and hands each to a visitor.
// A line's text and flags carry over between Feed calls, so a piece may end anywhere. The visitor
// returning false, or the end mark, stops it for good; Finish must follow the last piece to
// deliver a line without a line end.
constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kLineEndsAndMark = "\r\n\x1A";

}  // namespace

bool SettingLineSplitter::Feed(std::string_view text) {
  size_t i = 0;
  while (!stopped_ && i < text.size()) {
    // "\r\n" is one line end even when split between pieces: "a\r\n\r\n" gives "a" and one empty
    // line.
    if (afterCr_) {
      afterCr_ = false;
      if (text[i] == '\n') {
        ++i;
        continue;
      }
    }
    const size_t end = std::min(text.find_first_of(kLineEndsAndMark, i), text.size());
    if (end > i) {
      open_ = true;
      // line_ never outgrows kMaxSettingLine, so this cannot wrap; the excess is dropped and
      // whole_ records it.
      const size_t room = kMaxSettingLine - line_.size();
      line_.append(text.substr(i, std::min(room, end - i)));
      if (end - i > room) whole_ = false;
    }
    if (end == text.size()) break;
    if (text[end] == kEndOfFileMark) {
      Finish();
      break;
    }
    afterCr_ = text[end] == '\r';
    i = end + 1;
    if (!EndLine()) stopped_ = true;
  }
  return !stopped_;
}

void SettingLineSplitter::Finish() {
  // open_ keeps text ending in a line end from yielding an extra empty line.
  if (!stopped_ && open_) EndLine();
  stopped_ = true;
}

bool SettingLineSplitter::EndLine() {
  const std::string_view line = line_;
  const size_t equals = line.find('=');
  SettingLine l;
  l.text = line;
  l.hasEquals = equals != std::string_view::npos;
  if (l.hasEquals) {
    // The key keeps its '=', and only the first one splits: "a=b=c" gives "a=" and "b=c".
    l.key = line.substr(0, equals + 1);
    l.value = line.substr(equals + 1);
  }
  l.whole = whole_;
  const bool more = visit_(l);
  // The visitor's views point into line_, so they are good only during the call.
  line_.clear();
  open_ = false;
  whole_ = true;
  return more;
}

SettingsRead ReadSettingLines(const Files& files, std::string_view name,
                              const SettingLineSplitter::Visit& visit) {
  SettingLineSplitter splitter(visit);
  const bool read = files.ReadPieces(name, [&splitter](Files::Piece piece) {
    return splitter.Feed(
        std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
  });
  // Lines completed before the failure have already been visited; an unfinished one is dropped.
  if (!read) return SettingsRead::kUnreadable;
  splitter.Finish();
  return SettingsRead::kRead;
}

void ReadSettingLines(std::string_view text, const SettingLineSplitter::Visit& visit) {
  SettingLineSplitter splitter(visit);
  splitter.Feed(text);
  splitter.Finish();
}

}  // namespace platform
