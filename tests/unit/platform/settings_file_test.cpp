// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// Each line as "KEY=|value", or "(no =)", and "(cut)" after a line too long to hold.
std::vector<std::string> Lines(std::string_view text, size_t pieceSize) {
  std::vector<std::string> lines;
  // Returning true for each line keeps the splitter going, so only the text itself can end the
  // run. The key is shown with its "=", which is why the bar comes after it.
  SettingLineSplitter splitter([&lines](const SettingLine& l) {
    std::string shown = l.hasEquals ? std::string(l.key) + "|" + std::string(l.value) : "(no =)";
    // Twelve characters of a cut line are "CREW=|" and six of the value, so the expected text does
    // not depend on how much of a long line is held.
    lines.push_back(l.whole ? shown : shown.substr(0, 12) + "(cut)");
    return true;
  });
  // substr shortens the last piece to what is left. Empty text never reaches Feed, and a false
  // from Feed ends the loop early.
  for (size_t at = 0; at < text.size() && splitter.Feed(text.substr(at, pieceSize));
       at += pieceSize) {
  }
  // A last line with no line end, such as "B=2" after "A=1\r\n", is completed only by this call.
  splitter.Finish();
  return lines;
}

TEST(SettingLines, EveryLineEndAndTheEndOfFileMark) {
  using L = std::vector<std::string>;
  const struct {
    const char* what;
    std::string text;
    L lines;
  } cases[] = {
      {"CR LF", "A=1\r\nB=2\r\n", L{"A=|1", "B=|2"}},
      {"LF", "A=1\nB=2\n", L{"A=|1", "B=|2"}},
      {"CR alone", "A=1\rB=2\r", L{"A=|1", "B=|2"}},
      {"mixed", "A=1\rB=2\nC=3\r\n", L{"A=|1", "B=|2", "C=|3"}},
      {"no line end after the last line", "A=1\r\nB=2", L{"A=|1", "B=|2"}},
      {"two line ends make an empty line", "A=1\r\n\r\n", L{"A=|1", "(no =)"}},
      {"LF CR is two line ends", "A=1\n\rB=2", L{"A=|1", "(no =)", "B=|2"}},
      {"^Z after the last line end", "A=1\r\n\x1A", L{"A=|1"}},
      {"^Z ends the last line", "A=1\r\nB=2\x1A", L{"A=|1", "B=|2"}},
      {"nothing after ^Z is read", "A=1\x1A\r\nB=2\r\n", L{"A=|1"}},
      {"the value is all after the first =", "K=a=b \r\n", L{"K=|a=b "}},
      {"a line without =", "just text\r\n", L{"(no =)"}},
      {"an empty file", "", L{}},
      {"a lone line end", "\r\n", L{"(no =)"}},
      {"a line too long to hold",
       "CREW=" + std::string(kMaxSettingLine, 'x') + "\r\nA=1\r\n", L{"CREW=|xxxxxx(cut)", "A=|1"}},
  };
  for (const auto& c : cases) {
    // Pieces of every small size put a CR and its LF, or a key and its "=", on either
    // side of a piece's end.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{65536}}) {
      // With pieces of 1, the CR and LF of "A=1\r\n" arrive in separate Feed calls; a splitter
      // that forgot the CR between them would add a "(no =)" line.
      EXPECT_EQ(Lines(c.text, piece), c.lines) << c.what << ", pieces of " << piece;
    }
  }
}

TEST(SettingLines, TheReaderStopsWhenTheVisitorSaysSo) {
  int seen = 0;
  ReadSettingLines("A=1\r\n\r\nB=2\r\nC=3", [&seen](const SettingLine& l) {
    ++seen;
    // "A=1" returns true and the empty line after it false, so the visitor is called twice and
    // never sees B or C.
    return l.hasEquals;
  });
  EXPECT_EQ(seen, 2);
}

TEST(SettingLines, AMissingFileIsUnreadable) {
  const Files files;
  EXPECT_EQ(ReadSettingLines(files, "NO-SUCH-FILE.INI", [](const SettingLine&) { return true; }),
            SettingsRead::kUnreadable);
}

}  // namespace
}  // namespace platform
