// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help/help_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/grid_text.h"
#include "support/scratch_game.h"
#include "support/screen_text.h"

namespace morvant {
namespace {

namespace key = platform::key;
using testing::ReadGrid;
using testing::ReadText;

constexpr int kRecord = 36;
constexpr const char* kPrompt =
    "            PGUP, PGDN, HOME AND END TO SCROLL TEXT, <ESC> TO END             ";

// Thrown by the host when the viewer still waits after the test's last key, so a viewer
// that does not leave fails the test instead of waiting for ever.
struct StillWaiting {};

std::string LineText(int i) {
  std::string text = "LINE " + std::to_string(i);
  return text + std::string(kRecord - text.size(), ' ');
}

// MORVANT.DAT with `lines` help lines and a few bytes standing for the frame picture.
std::string HelpDat(int lines) {
  const int frameAt = kRecord * (lines + 1);
  std::string dat(kRecord, '\0');
  dat[0] = static_cast<char>(frameAt & 0xFF);
  dat[1] = static_cast<char>(frameAt >> 8);
  for (int i = 1; i <= lines; ++i) dat += LineText(i);
  return dat + "FRAME";
}

// A page as the viewer should show it: 22 places from `first`, blanks past the end.
std::vector<std::string> PageFrom(int first, int lines) {
  std::vector<std::string> page;
  for (int i = first; i < first + 22; ++i) {
    page.push_back(i <= lines ? LineText(i) : std::string(kRecord, ' '));
  }
  return page;
}

struct Key {
  uint8_t ch, scan = 0;
};
const Key kEsc{key::kEsc}, kPgUp{0, key::kPgUp}, kPgDn{0, key::kPgDn}, kHome{0, key::kHome},
    kEnd{0, key::kEnd};

class HelpViewer : public testkit::ScratchGame {
 protected:
  // The 22 places on the screen: text rows 12..22 at column 2, then at column 42.
  std::vector<std::string> Shown() {
    std::vector<std::string> page;
    for (int column : {2, 42}) {
      for (int row = 12; row <= 22; ++row) page.push_back(ReadGrid(video(), row, column, kRecord));
    }
    return page;
  }
  std::string Prompt() { return ReadText(video(), 1, 455, 78, true); }
  const platform::Video& video() { return test.platform.video; }

  // Runs the viewer; at each wait the page on show is recorded before the next key is
  // pressed. Esc ends the walk.
  std::vector<std::vector<std::string>> Walk(const std::vector<Key>& keys) {
    std::vector<std::vector<std::string>> pages;
    for (const Key& k : keys) {
      test.host.AtIdle([this, &pages, k] {
        pages.push_back(Shown());
        test.host.Key(k.ch, k.scan);
      });
    }
    RunViewer();
    return pages;
  }

  // A viewer that still waits once the staged input is used up fails instead of hanging.
  // The guard is disarmed afterwards: left over, it only takes one idle point of the
  // next run.
  void RunViewer() {
    auto armed = std::make_shared<bool>(true);
    test.host.AtIdle([armed] {
      if (*armed) throw StillWaiting{};
    });
    EXPECT_NO_THROW(ShowHelpText(g));
    *armed = false;
  }
};

TEST_F(HelpViewer, PagesAndKeys) {
  struct Case {
    const char* what;
    int lines;
    std::vector<Key> keys;        // the last one is Esc
    std::vector<int> firstLines;  // the page's first line at each wait
  };
  const Case cases[] = {
      {"short text: PgDn ignored, End and PgUp stay on line 1",
       22,
       {kPgDn, kEnd, kPgUp, kEsc},
       {1, 1, 1, 1}},
      {"23 lines: line 23 alone, then back", 23, {kPgDn, kPgDn, kPgUp, kEsc}, {1, 23, 23, 1}},
      {"50 lines: End shows 29 to 50", 50, {kEnd, kHome, kEsc}, {1, 29, 1}},
      {"50 lines: paging down stops at the end",
       50,
       {kPgDn, kPgDn, kPgDn, kPgUp, kEsc},
       {1, 23, 45, 45, 23}},
      {"PgUp from a page at line 5 goes to line 1", 26, {kEnd, kPgUp, kEsc}, {1, 5, 1}},
      {"other keys do nothing",
       50,
       {{'a'}, {'N'}, {key::kEnter}, {0, key::kDown}, {' '}, kEsc},
       {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("MORVANT.DAT", HelpDat(c.lines));
    const auto pages = Walk(c.keys);
    ASSERT_EQ(pages.size(), c.firstLines.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i], PageFrom(c.firstLines[i], c.lines)) << "at wait " << i;
    }
  }
}

TEST_F(HelpViewer, PromptAndWindow) {
  WriteFile("MORVANT.DAT", HelpDat(3));
  g.p.graphics.FilledBox(0, 0, 639, 479, 9);
  Walk({kEsc});
  EXPECT_EQ(Prompt(), kPrompt);
  EXPECT_EQ(g.s.msgText, std::string(kPrompt) + '\0');
  EXPECT_EQ(video().Pixel(300, 200), 0) << "the window between the columns is black";
  EXPECT_EQ(video().Pixel(639, 367), 0);
  EXPECT_EQ(video().Pixel(110, 164), 1) << "the strip above the window";
  EXPECT_EQ(video().Pixel(0, 160), 9) << "the frame above is left alone";
}

TEST_F(HelpViewer, HomeDrawsThePromptAgain) {
  WriteFile("MORVANT.DAT", HelpDat(30));
  test.host.AtIdle([this] {
    g.p.graphics.FilledBox(0, 448, 639, 479, 4);  // something else on the message line
    test.host.Key(0, key::kHome);
  });
  test.host.AtIdle([this] {
    EXPECT_EQ(Prompt(), kPrompt);
    test.host.Key(key::kEsc);
  });
  RunViewer();
}

// Without a usable file there is nothing to page through: the viewer returns at once.
TEST_F(HelpViewer, MissingOrShortFileReturns) {
  const std::string claimsFifty = HelpDat(50).substr(0, kRecord * 10);
  const std::string files[] = {"", "\x24", claimsFifty};
  RunViewer();  // no MORVANT.DAT at all
  for (const std::string& dat : files) {
    SCOPED_TRACE(std::to_string(dat.size()) + " bytes");
    WriteFile("MORVANT.DAT", dat);
    RunViewer();
  }
  EXPECT_EQ(g.s.exitCode, 0);
}

}  // namespace
}  // namespace morvant
