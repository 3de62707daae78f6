// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/fingerprint.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>

#include "build_id.h"  // MORVANT_BUILD_ID, written by the build
#include "platform/files.h"
#include "platform/outside_text.h"

namespace platform::record {
namespace {

// The split is at the first dot, so a second one lands in the extension and is refused there:
// A.B.C has the extension B.C, short enough but not plain. A name that starts with a dot has an
// empty base and fails too.
bool DosName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto plain = [](const std::string& part) {
    return std::all_of(part.begin(), part.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '_' || c == '-' || c == '$' || c == '~';
    });
  };
  return !base.empty() && base.size() <= 8 && ext.size() <= 3 && plain(base) && plain(ext);
}

bool ProgramExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".EXE" || ext == ".COM" || ext == ".OVL" || ext == ".SUP";
}

// The programs are no data: by their mode where files have one, by the extensions of
// the programs where they have none.
bool ProgramFile(const std::filesystem::path& path) {
#ifdef _WIN32
  return ProgramExtension(path);
#else
  struct stat st{};
  return ::stat(path.c_str(), &st) != 0 || (st.st_mode & 0111) != 0;
#endif
}

// One step of the multiply-xor mix: one-to-one in the word, for any earlier value.
uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x100000001B3ULL;
  return h ^ (h >> 29);
}

uint64_t Word(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The bytes after the last whole word, then the fold to 32 bits.
uint32_t Finish(uint64_t h, const unsigned char* tail, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) h = (h ^ tail[i]) * 0x100000001B3ULL;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

}  // namespace

uint32_t Checksum(const void* data, size_t bytes) {
  // 64-bit words through a multiply-xor mix, folded to 32 bits at the end.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) h = Mix(h, Word(p + i));
  return Finish(h, p + i, bytes - i);
}

uint32_t ScreenChecksum(const void* data, size_t bytes) {
  // Checksum's mix in four independent lanes, so that their multiplies overlap instead of
  // each waiting for the last: a frame is checked at every check line of a replay. Each
  // step is one-to-one in its word, so a change in any one word still changes its lane,
  // as in Checksum; the lanes are kept as named values because the compiler turns an
  // array of them into vector code that multiplies 64-bit words slowly.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t a = 0x9E3779B97F4A7C15ULL ^ bytes, b = a * 3, c = a * 5, d = a * 7;
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    a = Mix(a, Word(p + i));
    b = Mix(b, Word(p + i + 8));
    c = Mix(c, Word(p + i + 16));
    d = Mix(d, Word(p + i + 24));
  }
  for (const uint64_t lane : {b, c, d}) a = Mix(a, lane);
  return Finish(a, p + i, bytes - i);
}

std::vector<DataFile> DataFiles(const std::string& skip) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path skipped = skip.empty() ? fs::path() : fs::weakly_canonical(skip, ec);
  std::vector<DataFile> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !DosName(name)) continue;
    if (!skipped.empty() && fs::equivalent(entry.path(), skipped, ec)) continue;
    if (ProgramFile(entry.path())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.push_back(DataFile{name, Checksum(bytes)});
  }
  // What the game directory lacks the game reads from the installed game: those count too.
  const platform::Files installed;
  for (const std::string& name : installed.Find("*.*")) {
    if (!DosName(name) || fs::exists(fs::symlink_status(name, ec))) continue;
    // Where the programs sit beside the data (the unpacked Windows folder), a recording
    // that named them would be refused by every other build.
    if (ProgramExtension(name)) continue;
    if (const auto bytes = installed.Read(name)) {
      files.push_back(DataFile{name, Checksum(bytes->data(), bytes->size())});
    }
  }
  std::sort(files.begin(), files.end(),
            [](const DataFile& x, const DataFile& y) { return x.name < y.name; });
  return files;
}

bool PlayersFile(const std::string& name) {
  const size_t dot = name.find('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Upper case first, so that game.sav counts as well. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == "SAV";
}

std::string DataFilesDiffer(const std::vector<DataFile>& recorded,
                            const std::vector<DataFile>& present, bool players) {
  std::map<std::string, std::pair<const DataFile*, const DataFile*>> byName;
  for (const DataFile& f : recorded) byName[f.name].first = &f;
  for (const DataFile& f : present) byName[f.name].second = &f;
  // A recording may name a thousand files that are not here: a few make the point.
  constexpr int kNamed = 5;
  std::string differ;
  int count = 0;
  for (const auto& [name, pair] : byName) {
    if (PlayersFile(name) != players) continue;
    const char* why = !pair.second                                    ? " (missing here)"
                      : !pair.first                                   ? " (not in the recording)"
                      : pair.first->checksum != pair.second->checksum ? " (different)"
                                                                      : nullptr;
    if (why && ++count <= kNamed) differ += (differ.empty() ? "" : ", ") + Quoted(name) + why;
  }
  if (count > kNamed) differ += " and " + std::to_string(count - kNamed) + " more";
  return differ;
}

std::string BuildIdentity() {
  return MORVANT_BUILD_ID;
}

}  // namespace platform::record
