// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/options_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/dialogue.h"
#include "setup/option_choices.h"
#include "setup/sound_devices.h"

namespace morvant::setup {
namespace {

// Colours of the screen: light text on blue, the chosen line black on cyan, the letters
// yellow, a refused answer red.
constexpr uint8_t kPaper = 0x17, kBright = 0x1F, kLetter = 0x1E, kChosen = 0x30;
constexpr uint8_t kChosenLetter = 0x3E, kBar = 0x70, kRefused = 0x1C;

// With all ten options shown they fill rows 4 to 13, row 14 stays blank and the save line is on
// row 15, above the rule on row 17. More options would use up that gap.
constexpr int kFirstLine = 4;    // the row of the first option
constexpr int kLetterColumn = 4, kLabelColumn = 8, kValueColumn = 40;
// Typed text stops at 37 characters so that the cursor mark after it still fits.
constexpr int kValueWidth = 38;
constexpr int kMeaningRow = 18;  // two rows under a rule
constexpr int kKeysRow = 23, kNoteRow = 25;
// Nothing moves on the screen while it waits for a key, so it waits long between looks.
constexpr double kStillWaitSeconds = 0.25;

// One value an option can take, as the screen shows it and what it means in the game.
struct Choice {
  // The exact text stored in the options; the current choice is found by comparing it, so two
  // choices of one option need different values.
  std::string value;
  std::string shown;
  std::string meaning;
};

// One line of the screen. An option either steps through its choices or is typed.
struct Item {
  // Must be upper case, since a typed letter is raised before it is compared, and different for
  // each option.
  char letter;
  const char* label;
  // A pointer to the member lets the same code read and write whichever option the line stands
  // for.
  std::string RunOptions::*field;
  std::vector<Choice> (*choices)(const RunOptions&);       // null for a typed value
  // This and `meaning` are called without a null test when `choices` is null, so a typed option
  // must have both.
  std::optional<std::string> (*check)(std::string_view, const RunOptions&);  // typed
  std::string (*meaning)(const RunOptions&);                 // typed
  bool (*applies)(const RunOptions&);                        // null: always shown
};

std::vector<Choice> PointingChoices(const RunOptions&) {
  return {{"MOUSE", "MOUSE", "The mouse works the buttons, the switches and the menu too."},
          {"NONE", "NONE", "The keys alone; no pointer is shown."}};
}

std::string Capitalised(std::string_view text) {
  std::string s(text);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// The devices' names short enough for the value column; the full one is the meaning.
std::string ShortName(const SoundDevice& d) {
  switch (d.answer) {
    case '0':
      return "PC speaker and bell";
    case '3':
      return "Sound Blaster (port, IRQ, DMA)";
    case '2':
      return "Sound Blaster (port, IRQ)";
    case '4':
      return "Sound Blaster (as written)";
    default:
      return std::string(d.label);
  }
}

// The list is empty when no driver file is installed; Step then leaves the device alone.
std::vector<Choice> DeviceChoices(const RunOptions&) {
  std::vector<Choice> choices;
  for (const SoundDevice& d : SoundDevices()) {
    const std::vector<std::string> drivers = DriversFor(d.signature);
    if (drivers.empty()) continue;  // only what an installed driver can serve
    std::string meaning = d.answer == 'N' ? "The game makes no sound."
                                          : Capitalised(d.label) + ".";
    choices.push_back({std::string(d.value), ShortName(d), meaning});
  }
  return choices;
}

// Depends on the device chosen at the moment, so the list has to be built anew at each use rather
// than kept.
std::vector<Choice> DriverChoices(const RunOptions& o) {
  std::vector<Choice> choices;
  for (const std::string& name : DriversFor(DeviceOf(o).signature)) {
    choices.push_back({name, name, "The driver file the game loads for the sound device."});
  }
  return choices;
}

// Both ends are included. `meaning` is a plain function pointer, so a lambda passed here cannot
// capture anything.
std::vector<Choice> Numbers(int low, int high, std::string (*meaning)(int)) {
  std::vector<Choice> choices;
  for (int n = low; n <= high; ++n) choices.push_back({std::to_string(n), std::to_string(n), meaning(n)});
  return choices;
}

std::vector<Choice> CarChoices(const RunOptions&) {
  return Numbers(1, 8, [](int n) {
    return "An assignment sets out and picks up at most " + std::to_string(n) +
           (n == 1 ? " car." : " cars.");
  });
}

std::string SecondsMeaning(int n) {
  return "A message stays " + std::to_string(n) + (n == 1 ? " second" : " seconds") +
         ", then the game goes on.";
}

std::vector<Choice> AckChoices(const RunOptions& o) {
  std::vector<Choice> choices = {
      {"KEY", "KEY", "A message waits until you acknowledge it with A."},
      {"NONE", "NONE", "Messages wait for nothing, and the dispatcher gives no orders."}};
  // Values set by hand that mean the same as a word stay as they are written.
  if (o.ackMode == "0") choices.insert(choices.begin() + 1, {"0", "0", choices[0].meaning});
  // This has to come before the seconds are added, while the last entry is still NONE, whose
  // meaning it borrows. For "-1" the order is KEY, NONE, -1, then 1 to 5; for "0" it is KEY, 0,
  // NONE, then 1 to 5.
  if (o.ackMode == "-1") choices.push_back({"-1", "-1", choices.back().meaning});
  for (Choice& c : Numbers(1, 5, SecondsMeaning)) choices.push_back(std::move(c));
  return choices;
}

std::vector<Choice> MarginChoices(const RunOptions&) {
  return Numbers(0, 3, [](int n) -> std::string {
    if (n == 0) return "The view scrolls only when the train reaches the window's edge.";
    return "The view scrolls when the train comes within " + std::to_string(8 * n) +
           " columns of the window's edge.";
  });
}

std::vector<Choice> ClockChoices(const RunOptions&) {
  return {{"ON", "ON", "The game clock runs: the day's work is done against the time."},
          {"OFF", "OFF", "The game clock stands still."}};
}

std::vector<Choice> SpeedChoicesOf(const RunOptions& o) {
  std::vector<Choice> choices;
  // The extra entry exists only while the option holds such a value. After a step to a listed
  // speed the rebuilt list no longer has it, and only leaving with Esc brings it back.
  if (!SpeedChoiceFor(o.speed)) {
    // A value of the file kept as it stands need not be a number the game takes.
    const std::string meaning =
        CheckSpeed(o.speed) ? "A speed set by hand: the game's delay is " +
                                  std::to_string(SpeedDelay(std::stol(o.speed))) + "."
                            : "A value setup does not know, kept as it stands.";
    choices.push_back({o.speed, "SPEED=" + o.speed + " (set by hand)", meaning});
  }
  for (const SpeedChoice& c : SpeedChoices()) {
    choices.push_back({std::string(c.speed), std::string(c.label), std::string(c.meaning)});
  }
  return choices;
}

bool UsesCard(const RunOptions& o) {
  return DeviceOf(o).usesCard;
}

// The rules depend on the device, so the same text can be taken for one and refused for another.
std::optional<std::string> CheckCard(std::string_view answer, const RunOptions& o) {
  return CheckCardParameters(answer, DeviceOf(o).value[0]);
}

std::string CardMeaning(const RunOptions& o) {
  return "What the sound card is set to: " + std::string(CardHint(DeviceOf(o).value[0])) + ".";
}

// Typed text can be emptied with Backspace, so an empty answer clears the name here, as the full
// stop does.
std::optional<std::string> CheckCrewAnswer(std::string_view answer, const RunOptions&) {
  if (answer.empty() || answer == ".") return std::string();
  return CheckCrew(answer);
}

std::string CrewMeaning(const RunOptions&) {
  return "Up to 8 letters, digits or -; left empty, the game asks for it when it starts.";
}

// The order here is the order on the screen. A new option needs only an entry in this table, with
// either a list of choices or a check and a meaning.
const Item kItems[] = {
    {'P', "Pointing device", &RunOptions::pointingDevice, PointingChoices, nullptr, nullptr,
     nullptr},
    {'S', "Sound device", &RunOptions::soundDevice, DeviceChoices, nullptr, nullptr, nullptr},
    {'D', "Sound driver file", &RunOptions::driverPath, DriverChoices, nullptr,
     nullptr, nullptr},
    {'I', "Sound card settings", &RunOptions::cardParameters, nullptr, CheckCard, CardMeaning,
     UsesCard},
    {'C', "Most cars in an assignment", &RunOptions::maxCars, CarChoices, nullptr, nullptr,
     nullptr},
    {'A', "Acknowledging messages", &RunOptions::ackMode, AckChoices, nullptr, nullptr, nullptr},
    {'M', "Scroll margin", &RunOptions::scrollMargin, MarginChoices, nullptr, nullptr, nullptr},
    {'K', "Game clock", &RunOptions::clock, ClockChoices, nullptr, nullptr, nullptr},
    {'T', "Speed of the game", &RunOptions::speed, SpeedChoicesOf, nullptr, nullptr, nullptr},
    {'W', "Crew identification", &RunOptions::crew, nullptr, CheckCrewAnswer, CrewMeaning,
     nullptr},
};

bool Shown(const Item& item, const RunOptions& o) {
  return !item.applies || item.applies(o);
}

// The screen's state: the options being edited, the chosen line (the one past the last
// option is "save"), and the text being typed into a typed option.
class OptionsScreen {
 public:
  // Both references are kept, so the platform and the options must outlive the screen. Edits go
  // straight into the caller's options.
  OptionsScreen(platform::Platform& p, RunOptions& o) : p_(p), o_(o) {}
  ScreenOutcome Run();

 private:
  // Worked out at each call, because changing the device can show or hide the card settings.
  std::vector<const Item*> Lines() const;
  // With ten lines shown, 0 to 9 are options and 10 is the save line; with the card settings
  // hidden, 9 is the save line.
  bool OnSave() const { return chosen_ >= static_cast<int>(Lines().size()); }
  // Null stands for the save line, so callers test for it before using the item.
  const Item* ChosenItem() const { return OnSave() ? nullptr : Lines()[chosen_]; }
  // An empty result means the screen goes on; a value ends it.
  std::optional<ScreenOutcome> Take(const std::string& key);
  void TakeWhileTyping(const std::string& key);
  void Step(int by);
  void Draw();
  void DrawLine(int row, const Item& item, bool chosen);
  std::string ShownValue(const Item& item) const;
  std::string Meaning() const;
  std::string KeysText() const;

  platform::Platform& p_;
  RunOptions& o_;
  // An index into Lines(), not into the table, so its meaning shifts when a line is hidden.
  int chosen_ = 0;
  // Being set is what marks typing as under way; an empty string still counts, as when everything
  // has been rubbed out.
  std::optional<std::string> typing_;
  std::string note_;  // under the keys: why an answer was refused
};

std::vector<const Item*> OptionsScreen::Lines() const {
  std::vector<const Item*> lines;
  for (const Item& item : kItems) {
    if (Shown(item, o_)) lines.push_back(&item);
  }
  return lines;
}

// A value that matches no choice is shown as it stands, so an odd entry stays visible instead of
// looking like a valid one.
std::string OptionsScreen::ShownValue(const Item& item) const {
  const std::string& value = o_.*item.field;
  if (item.choices) {
    for (const Choice& c : item.choices(o_)) {
      if (c.value == value) return c.shown;
    }
  }
  if (value.empty()) return "(none)";
  return value;
}

std::string OptionsScreen::Meaning() const {
  const Item* item = ChosenItem();
  if (!item) return "Writes these run options into MORVANT.INI and goes on to the game.";
  if (!item->choices) return item->meaning(o_);
  for (const Choice& c : item->choices(o_)) {
    if (c.value == o_.*item->field) return c.meaning;
  }
  return "";
}

std::string OptionsScreen::KeysText() const {
  // Comes first because Enter and Esc mean something else while typing: they end the entry, not
  // the screen.
  if (typing_) return "Type the value.  Enter: take it   Esc: keep the old one   Backspace";
  const Item* item = ChosenItem();
  if (item && !item->choices) {
    return "\x18\x19 or letter: line   Enter: type a new value   Esc: leave unchanged";
  }
  return "\x18\x19 or letter: line   \x1B\x1A Space: change   Enter: save   Esc: leave unchanged";
}

void OptionsScreen::DrawLine(int row, const Item& item, bool chosen) {
  platform::TextScreen& t = p_.video.text;
  const uint8_t paper = chosen ? kChosen : kPaper;
  // Covers columns 3 to 79, one column before the letter and two past the value, so the chosen
  // line is one unbroken bar.
  t.Fill(row, kLetterColumn - 1, kValueColumn + kValueWidth - kLetterColumn + 3, ' ', paper);
  t.Put(row, kLetterColumn, static_cast<uint8_t>(item.letter), chosen ? kChosenLetter : kLetter);
  t.Write(row, kLabelColumn, item.label, paper);
  std::string value = chosen && typing_ ? *typing_ + "_" : ShownValue(item);
  // The two marks and their blanks take four columns, so a chosen value longer than 34 characters
  // loses its end and the right mark in the cut below.
  if (chosen && item.choices && !typing_) value = "\x11 " + value + " \x10";
  t.Write(row, kValueColumn, value.substr(0, kValueWidth), chosen ? kChosen : kBright);
}

// Cut at a blank to fit `width`, the rest for the next row.
std::vector<std::string> Wrapped(const std::string& text, size_t width, size_t rows) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (!rest.empty() && lines.size() < rows) {
    // The search starts at `width` itself, so a word ending exactly at the edge still fits. At
    // width 10, "the quick brown" has its last usable blank at 9 and splits into "the quick" and
    // "brown".
    size_t cut = rest.size() <= width ? rest.size() : rest.rfind(' ', width);
    // A word longer than the row is cut hard at `width`. Without this the loop could take nothing
    // off the text and never end.
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, rest.size());
    lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return lines;
}

// Repaints every cell from the current state, so a hidden line or a cleared note leaves nothing
// behind and no other method needs to erase.
void OptionsScreen::Draw() {
  platform::TextScreen& t = p_.video.text;
  for (platform::TextCell& cell : t.cells) cell = {' ', kPaper};
  t.Fill(1, 1, platform::kTextColumns, ' ', kBar);
  const std::string title = "MORVANT  RUN OPTIONS";
  t.Write(1, (platform::kTextColumns - static_cast<int>(title.size())) / 2 + 1, title, kBar);
  t.Write(2, kLetterColumn, "The game reads these when it starts. Choose a line and change it.",
          kPaper);
  const std::vector<const Item*> lines = Lines();
  int row = kFirstLine;
  // When the save line is chosen no index here matches, so no option is highlighted.
  for (size_t i = 0; i < lines.size(); ++i) DrawLine(row++, *lines[i], static_cast<int>(i) == chosen_);
  ++row;
  const uint8_t savePaper = OnSave() ? kChosen : kPaper;
  t.Fill(row, kLetterColumn - 1, kValueColumn + kValueWidth - kLetterColumn + 3, ' ', savePaper);
  t.Write(row, kLabelColumn, "Save these run options and go on to the game", savePaper);
  t.Fill(kMeaningRow - 1, 2, platform::kTextColumns - 2, 0xC4, kPaper);
  int meaningRow = kMeaningRow;
  // At most three rows, 18 to 20, so a long meaning is cut short before it reaches the rule on row
  // 22.
  for (const std::string& line : Wrapped(Meaning(), platform::kTextColumns - 6, 3)) {
    t.Write(meaningRow++, kLetterColumn, line, kBright);
  }
  t.Fill(kKeysRow - 1, 2, platform::kTextColumns - 2, 0xC4, kPaper);
  t.Write(kKeysRow, kLetterColumn - 1, KeysText(), kPaper);
  t.Write(kNoteRow, kLetterColumn - 1, note_, kRefused);
}

// Does nothing on the save line or on a typed option. A change of device also settles the driver
// and card settings at once, so the other lines are right at the next drawing.
void OptionsScreen::Step(int by) {
  const Item* item = ChosenItem();
  if (!item || !item->choices) return;
  const std::vector<Choice> choices = item->choices(o_);
  if (choices.empty()) return;
  const auto here = std::find_if(choices.begin(), choices.end(),
                                 [&](const Choice& c) { return c.value == o_.*item->field; });
  const int n = static_cast<int>(choices.size());
  // A value outside the list is placed so that a step forward lands on the first choice and a step
  // back on the last.
  const int at = here == choices.end() ? (by > 0 ? -1 : 0) : static_cast<int>(here - choices.begin());
  // The remainder of a negative number is negative, hence the added n: with five choices, a step
  // back from 0 gives -1, then 4.
  o_.*item->field = choices[((at + by) % n + n) % n].value;
  // Another device may want another driver and card settings.
  if (item->field == &RunOptions::soundDevice) SettleSound(o_);
}

// Called only while `typing_` is set, which happens on typed options alone; the chosen line cannot
// move meanwhile, so ChosenItem() is not null. Printable ASCII is stored in upper case, and what
// does not fit is dropped.
void OptionsScreen::TakeWhileTyping(const std::string& key) {
  const Item& item = *ChosenItem();
  // Arrows and other two-byte keys are ignored during typing.
  if (key.size() != 1) return;
  const uint8_t ch = static_cast<uint8_t>(key[0]);
  if (ch == platform::key::kEsc) {
    typing_.reset();
  } else if (ch == platform::key::kEnter) {
    // What is stored is the value the check returns, not the raw text. A refused text stays in
    // `typing_` to be corrected.
    if (const auto value = item.check(*typing_, o_)) {
      o_.*item.field = *value;
      typing_.reset();
    } else {
      note_ = "Not taken: the line above says what the value may be.";
    }
  } else if (ch == platform::key::kBackspace) {
    // Removing a character from an empty string is undefined, so the test is needed.
    if (!typing_->empty()) typing_->pop_back();
  } else if (ch >= ' ' && ch < 0x7F && typing_->size() < kValueWidth - 1) {
    *typing_ += static_cast<char>(std::toupper(ch));
  }
}

std::optional<ScreenOutcome> OptionsScreen::Take(const std::string& key) {
  const int lines = static_cast<int>(Lines().size());
  // Keys without a character arrive as a zero byte followed by a code; the rest are handled below
  // as single bytes.
  if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<uint8_t>(key[1])) {
      case platform::key::kUp:
        // Adding `lines` is one step back among lines + 1 places: with ten options, 0 goes to 10,
        // the save line, and 3 goes to 13 % 11 = 2.
        chosen_ = (chosen_ + lines) % (lines + 1);
        break;
      case platform::key::kDown:
        // From the save line this wraps to the first option: 11 % 11 = 0.
        chosen_ = (chosen_ + 1) % (lines + 1);
        break;
      case platform::key::kHome:
        chosen_ = 0;
        break;
      case platform::key::kEnd:
        chosen_ = lines;
        break;
      case platform::key::kLeft:
        Step(-1);
        break;
      case platform::key::kRight:
        Step(1);
        break;
      default:
        break;
    }
    return std::nullopt;
  }
  if (key.size() != 1) return std::nullopt;
  const uint8_t ch = static_cast<uint8_t>(key[0]);
  const Item* item = ChosenItem();
  if (ch == platform::key::kEsc) return ScreenOutcome::Left;
  if (ch == platform::key::kEnter) {
    if (item && !item->choices) {
      // Typing starts from the present value, so Enter pressed straight away puts that value
      // through the check as well.
      typing_ = o_.*item->field;
      return std::nullopt;
    }
    // Reached from the save line and from any option with choices, so saving does not require
    // going to the last line.
    return ScreenOutcome::Saved;
  }
  if (ch == ' ') {
    Step(1);
    return std::nullopt;
  }
  const char letter = static_cast<char>(std::toupper(ch));
  const std::vector<const Item*> shown = Lines();
  for (int i = 0; i < lines; ++i) {
    if (shown[i]->letter == letter) chosen_ = i;
  }
  return std::nullopt;
}

ScreenOutcome OptionsScreen::Run() {
  // The options are edited in place, so this copy is what Esc goes back to, including driver and
  // card settings changed along with the device.
  const RunOptions before = o_;
  for (;;) {
    Draw();
    // Told afresh on each round, so the platform follows both the start and the end of typing.
    p_.AskForText(typing_.has_value());
    // An empty key means the wait ran out; it is repeated without redrawing, since nothing has
    // changed.
    std::string key;
    while (key.empty()) key = p_.WaitForKey(kStillWaitSeconds);
    // Cleared before the key is handled, so a refusal caused by this key is still drawn and goes
    // away with the next one.
    note_.clear();
    if (typing_) {
      TakeWhileTyping(key);
      continue;
    }
    if (const auto outcome = Take(key)) {
      // Edits are undone before the caller sees the outcome.
      if (*outcome == ScreenOutcome::Left) o_ = before;
      return *outcome;
    }
    // A line that went away with the device (the card settings) moves the choice up.
    chosen_ = std::min(chosen_, static_cast<int>(Lines().size()));
  }
}

}  // namespace

// Writes no file itself: the result tells the caller whether the options hold the new values or
// were put back.
ScreenOutcome EditOnScreen(platform::Platform& p, RunOptions& options) {
  return OptionsScreen(p, options).Run();
}

}  // namespace morvant::setup
