// SPDX-License-Identifier: GPL-3.0-or-later
// The help text in MORVANT.DAT as the viewer reads it, paged through every way the viewer
// offers, then left. Every line a page would show is read whole and must lie in the file.
// Drawing the pages is the same for any text and costs more than all the rest, so the
// screen is left out: the unit tests see what the viewer draws.
#include <cstdlib>

#include "fuzz_dir.h"
#include "game/help/help_text.h"
#include "outcome.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace {

void Check(const morvant::HelpText& help, const morvant::HelpPages::Page& page,
           morvant::fuzz::Digest& d) {
  const uint8_t* begin = help.file.data();
  const uint8_t* end = begin + help.file.size();
  for (const uint8_t* line : page) {
    if (line == nullptr) continue;
    if (line < begin + morvant::kHelpRecordBytes || line + morvant::kHelpRecordBytes > end)
      std::abort();
    d.Add(line, morvant::kHelpRecordBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace key = platform::key;
  morvant::fuzz::WriteInput("MORVANT.DAT", data, size);
  auto file = platform::Files{}.Read("MORVANT.DAT");
  if (!file) std::abort();
  const auto help = morvant::ReadHelpText(std::move(*file));
  morvant::fuzz::Digest d;
  if (help) {
    morvant::HelpPages pages(help->lineCount);
    Check(*help, pages.NextPage(*help), d);
    // PgDn PgDn End PgDn PgUp Home PgUp PgDn, a key that does nothing, then Esc.
    for (uint8_t scan : {key::kPgDn, key::kPgDn, key::kEnd, key::kPgDn, key::kPgUp, key::kHome,
                         key::kPgUp, key::kPgDn, uint8_t{0}}) {
      const std::string k = scan ? std::string{'\0', static_cast<char>(scan)} : "x";
      if (pages.Press(k) == morvant::HelpPages::Turn::NewPage) {
        Check(*help, pages.NextPage(*help), d);
      }
      d.Add(static_cast<uint64_t>(pages.nextLine));
    }
    if (pages.Press(std::string(1, static_cast<char>(key::kEsc))) !=
        morvant::HelpPages::Turn::Leave)
      std::abort();
  }
  if (morvant::fuzz::DigestsWanted()) morvant::fuzz::PrintDigest(d);
  return 0;
}
