// SPDX-License-Identifier: GPL-3.0-or-later
// MORVANT.HDR as the title reads it: the start of the file, decoded into the four planes
// it shows. Showing them is the same for every input and costs two whole frames, so it is
// left to the launcher target, which shows the shipped title on each of its runs.
#include <cstdlib>
#include <memory>

#include "fuzz_dir.h"
#include "launcher/title.h"
#include "outcome.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto planes = std::make_unique<morvant::TitlePlanes>();
  morvant::fuzz::WriteInput("MORVANT.HDR", data, size);
  const auto file = platform::Files{}.ReadStart("MORVANT.HDR", morvant::kTitleFileLimit);
  if (!file || file->size() != std::min(size, morvant::kTitleFileLimit)) std::abort();
  *planes = {};  // as the title's own planes start: what the code does not reach stays 0
  morvant::DecodeTitle(*file, *planes);
  if (morvant::fuzz::DigestsWanted()) {
    morvant::fuzz::Digest d;
    d.Add(planes->data(), sizeof *planes);
    morvant::fuzz::PrintDigest(d);
  }
  return 0;
}
