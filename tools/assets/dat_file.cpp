// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/dat_file.h"

#include <sstream>
#include <stdexcept>

#include "tools/assets/run_length.h"

namespace assets {

// Turns the help source into fixed-size records and joins them with the coded frame picture into
// one file image. BuildDat works out the picture's offset from the number of lines alone, so each
// line handed to it must be exactly kRecordSize long, as ReadHelpLines makes them.
std::vector<std::string> ReadHelpLines(const std::string& source) {
  std::vector<std::string> lines;
  std::istringstream in(source);
  std::string text;
  int line = 0, onPage = 0;
  auto endPage = [&]() {
    // A page of 5 lines gets 17 blank ones. A full page gets none, and neither does an empty one,
    // so two "~" lines in a row add no blank page.
    for (; onPage % kHelpPageLines != 0; ++onPage) lines.emplace_back(kRecordSize, ' ');
    onPage = 0;
  };
  while (std::getline(in, text)) {
    ++line;
    if (text == "~") {
      endPage();
      continue;
    }
    const std::string where = "help.txt:" + std::to_string(line) + ": ";
    if (text.size() > kRecordSize) throw std::runtime_error(where + "longer than 36");
    if (!FontCanDraw(text)) throw std::runtime_error(where + "only capitals, digits, signs");
    if (++onPage > kHelpPageLines) throw std::runtime_error(where + "page over 22 lines");
    lines.push_back(text + std::string(kRecordSize - text.size(), ' '));
  }
  endPage();
  return lines;
}

std::vector<uint8_t> BuildDat(const std::vector<std::string>& help, const Canvas& frame) {
  // The 1 is the header record. With 44 help lines the offset is 36 * 45 = 1620, or 0x0654, stored
  // as 54 06; the limit below allows 909 lines.
  const size_t frameAt = kRecordSize * (help.size() + 1);
  if (frameAt > 0x7FFF) throw std::runtime_error("help text too long for the frame offset");
  std::vector<uint8_t> out(kRecordSize, 0);
  out[0] = static_cast<uint8_t>(frameAt & 0xFF);
  out[1] = static_cast<uint8_t>(frameAt >> 8);
  for (const std::string& line : help) out.insert(out.end(), line.begin(), line.end());
  std::vector<uint8_t> coded;
  for (const auto& plane : frame.Planes()) {
    const std::vector<uint8_t> one = EncodePlane(plane);
    coded.insert(coded.end(), one.begin(), one.end());
  }
  if (coded.size() > kFrameCodedLimit)
    throw std::runtime_error("the coded frame takes " + std::to_string(coded.size()) +
                             " bytes, more than 60,000");
  out.insert(out.end(), coded.begin(), coded.end());
  return out;
}

}  // namespace assets
