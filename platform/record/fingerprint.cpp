// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/fingerprint.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "build_id.h"  // MORVANT_BUILD_ID, written by the build
#include "platform/files.h"
#include "platform/outside_text.h"

namespace platform::record {
namespace {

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

// The programs are no data: by their mode where files have one, by the extensions of
// the programs where they have none.
bool ProgramFile(const std::filesystem::path& path) {
#ifdef _WIN32
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".EXE" || ext == ".COM" || ext == ".OVL" || ext == ".SUP";
#else
  struct stat st{};
  return ::stat(path.c_str(), &st) != 0 || (st.st_mode & 0111) != 0;
#endif
}

}  // namespace

uint32_t Checksum(const void* data, size_t bytes) {
  // 64-bit words through a multiply-xor mix, folded to 32 bits at the end.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001B3ULL;
    h ^= h >> 29;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ULL;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  return static_cast<uint32_t>(h ^ (h >> 32));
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
