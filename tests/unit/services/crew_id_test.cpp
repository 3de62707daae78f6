// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/crew_id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/screen_text.h"
#include "support/test_host.h"

namespace morvant {
namespace {

using testing::ReadText;
using testing::TestGame;
namespace key = platform::key;

struct Typed {
  uint8_t ch, scan = 0;
};

// Keys as the keyboard gives them: "\b" Backspace, "\r" Enter, "\x1b" Esc; '^' stands for
// the Up key (character 0 and a scan code).
std::vector<Typed> Keys(const std::string& text) {
  std::vector<Typed> keys;
  for (char c : text) {
    if (c == '^') {
      keys.push_back({0, key::kUp});
    } else {
      keys.push_back({static_cast<uint8_t>(c)});
    }
  }
  return keys;
}

struct Entry {
  explicit Entry(const std::string& typed) {
    for (const Typed& k : Keys(typed)) t.host.Key(k.ch, k.scan);
  }
  Game& g() { return t.g(); }
  std::string Panel() { return ReadText(t.platform.video, 71, 73, 8); }
  std::string Field() { return ReadText(t.platform.video, 49, 455, 8, true); }
  TestGame t;
};

TEST(CrewId, TypedIdentification) {
  struct Case {
    std::string typed, id, panel, field;
  };
  const Case cases[] = {
      {"ABC\r", "ABC", ".....ABC", "ABC-----"},
      {"abc\r", "ABC", ".....ABC", "ABC-----"},
      // Only digits, capitals and "-" can name the crew's file: the rest type a dash.
      {"A B\r", "A-B", ".....A-B", "A-B-----"},
      {"7\x1b.^/\r", "7----", "...7----", "7-------"},
      // Backspace takes the last character back and shows its dash again.
      {"ABC\b\r", "AB", "......AB", "AB------"},
      {"\b\bX\b\bYZ\r", "YZ", "......YZ", "YZ------"},
      // Enter on an empty field asks again.
      {"\rQ\b\rR\r", "R", ".......R", "R-------"},
      // The eighth character ends the entry: the Enter after it is not needed.
      {"12345678", "12345678", "12345678", "12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    Entry e(c.typed);
    EnterCrewId(e.g());
    EXPECT_EQ(e.g().s.crewId, c.id);
    EXPECT_EQ(e.Panel(), c.panel);
    EXPECT_EQ(e.Field(), c.field);
    EXPECT_EQ(e.t.platform.Inkey(), "");  // every key was taken, none more
  }
}

TEST(CrewId, PromptOnTheMessageLineAndClockOff) {
  Entry e("ab\r");
  e.t.platform.EnableClockEvent();
  EnterCrewId(e.g());
  EXPECT_EQ(ReadText(e.t.platform.video, 23, 455, 34, true), "ENTER CREW IDENTIFICATION AB------");
  EXPECT_EQ(e.t.platform.clockEvent.state(), platform::ClockEvent::State::Off);
}

TEST(CrewId, EnterOnAnEmptyFieldShowsThePromptAgain) {
  Entry e("");
  testing::TestHost& host = e.t.host;
  host.AtIdle([&] {
    e.t.platform.graphics.FilledBox(0, 455, 639, 474, 5);  // something else on the line
    host.Key(key::kEnter);
  });
  host.AtIdle([&] {
    host.Key('X');
    host.Key(key::kEnter);
  });
  EnterCrewId(e.g());
  EXPECT_EQ(e.g().s.crewId, "X");
  EXPECT_EQ(ReadText(e.t.platform.video, 23, 455, 34, true), "ENTER CREW IDENTIFICATION X-------");
}

TEST(CrewId, EighthCharacterLeavesFollowingKeysWaiting) {
  Entry e("ABCDEFGHI");
  EnterCrewId(e.g());
  EXPECT_EQ(e.g().s.crewId, "ABCDEFGH");
  EXPECT_EQ(e.t.platform.Inkey(), "I");
}

TEST(CrewId, AnIdentificationAlreadySetIsOnlyShown) {
  Entry e("Q");
  e.g().s.crewId = "XYZ";
  EnterCrewId(e.g());
  EXPECT_EQ(e.g().s.crewId, "XYZ");
  EXPECT_EQ(e.Panel(), ".....XYZ");
  EXPECT_EQ(e.t.platform.Inkey(), "Q");                                   // nothing was asked
  EXPECT_EQ(ReadText(e.t.platform.video, 23, 455, 5, true), "     ");     // nor prompted
}

}  // namespace
}  // namespace morvant
