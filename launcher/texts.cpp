// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/texts.h"

#include <array>
#include <string_view>

#include "game/exit_codes.h"

namespace morvant {
namespace {

// Builds the strings that the launcher and the installer write to the text console, and does no
// output itself. The banners share one path: Box frames a title and the notice, with Centred
// padding each to the frame's inner width. The loading lines and the installer's note are put
// together from fixed text. FinalMessage turns the exit code that ended a chain into a sentence by
// indexing a table, after bringing the code into range.
constexpr std::string_view kLineEnd = "\n\r";
constexpr int kBoxWidth = 34;
// Code page 437 single-line box characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3';

constexpr std::string_view kSpacedName = "M O R V A N T";
constexpr std::string_view kNotice = "Copyright (C) Halvorn Products";

// The text must be no longer than kBoxWidth, because the subtraction is unsigned and would wrap
// round. An odd remainder goes to the right: the 19 characters of the launcher's title get 7
// blanks before them and 8 after.
std::string Centred(std::string_view text) {
  const size_t left = (kBoxWidth - text.size()) / 2;
  std::string line(kBoxWidth, ' ');
  line.replace(left, text.size(), text);
  return line;
}

// The side characters come on top of the 34 columns inside, so a row is 36 wide plus the indent.
// The last row already ends its line, so the closing line end leaves a blank line below the frame.
std::string Box(std::string_view indent, std::string_view title) {
  const std::string rule(kBoxWidth, kHorizontal);
  std::string box;
  auto line = [&](char left, const std::string& middle, char right) {
    box.append(indent).append(1, left).append(middle).append(1, right).append(kLineEnd);
  };
  line(kTopLeft, rule, kTopRight);
  line(kVertical, Centred(title), kVertical);
  line(kVertical, Centred(kNotice), kVertical);
  line(kBottomLeft, rule, kBottomRight);
  return std::string(kLineEnd) + box + std::string(kLineEnd);
}

constexpr int kHighestCode = 14;
constexpr std::string_view kProgramError = "Program Error - Contact Halvorn Products";
constexpr std::string_view kMissingFiles = "Missing or Corrupt program files!";
// Indexed directly by exit code, so the order matters; a new code needs kHighestCode raised along
// with its entry.
constexpr std::array<std::string_view, kHighestCode + 1> kMessages = {
    "We hope you enjoyed the Halvorn!",      // 0
    kProgramError,                           // 1
    kMissingFiles,                           // 2
    "Program Requires DOS 3 or later!",      // 3
    "Program requires VGA Graphics!",        // 4
    kMissingFiles,                           // 5
    kMissingFiles,                           // 6
    kMissingFiles,                           // 7
    "Insufficient memory to load Program!",  // 8
    kMissingFiles,                           // 9
    kProgramError,                           // 10
    kMissingFiles,                           // 11
    kMissingFiles,                           // 12
    kProgramError,                           // 13
    "Problem loading Sound Driver!",         // 14
};

}  // namespace

std::string LauncherBanner() {
  return Box("", "** " + std::string(kSpacedName) + " **");
}

std::string InstallerBox() {
  return Box("     ", kSpacedName);
}

std::string InstallerBanner() {
  // The box's own leading line end completes the heading's "\n\n\r".
  return std::string(kLineEnd) + "Installation program for...\n" + InstallerBox();
}

std::string LauncherLoadingLine() {
  return " Loading files. Please wait..." + std::string(kLineEnd);
}

std::string InstallerLoadingLine() {
  return "Loading files. Please wait..." + std::string(kLineEnd);
}

std::string InstallerNote() {
  constexpr std::string_view kLines[] = {
      "NOTE:  If you will be running MORVANT as a",
      "DOS application within WINDOWS, you should start",
      "this installation program (INSTALL.EXE) from the",
      "WINDOWS Program Manager or WINDOWS File Manager,",
      "not from the DOS prompt.",
      "",
      "Press [C] to continue installation,  [Q] to quit",
  };
  std::string note;
  for (std::string_view line : kLines) note.append(line).append(kLineEnd);
  // The prompt has already ended its own line, so this one adds a blank line after it.
  return note.append(kLineEnd);
}

std::string FinalMessage(int code) {
  // Must come before the lookup, which has no bounds check of its own; negative codes are replaced
  // as well.
  if (code > kHighestCode || code < 0) code = exit_code::kProgramError;
  const std::string_view end = code == 0 ? "\n\n\r" : kLineEnd;
  return " " + std::string(kMessages[code]) + std::string(end);
}

}  // namespace morvant
