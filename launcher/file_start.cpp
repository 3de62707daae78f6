/*
 * Settles on a name that can be opened, then fills a buffer of the limit's size with one read and
 * cuts it to the bytes that came.
 */
#include "launcher/file_start.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/files.h"

namespace morvant {
namespace {

std::string FileName(const platform::Files& files, std::string_view name) {
  std::string exact(name);
  if (std::FILE* f = std::fopen(exact.c_str(), "rb")) {
    std::fclose(f);
    return exact;
  }
  // With no match the name goes back as given, so the caller's open fails and it returns nothing.
  const std::vector<std::string> matches = files.Find(name);
  return matches.empty() ? exact : matches.front();
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileStart(const platform::Files& files,
                                                  std::string_view name, size_t limit) {
  const std::string path = FileName(files, name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::vector<uint8_t> data(limit);
  const size_t got = std::fread(data.data(), 1, limit, f.get());
  // A file shorter than the limit also reads short; the error flag tells that from a failed read.
  if (std::ferror(f.get())) return std::nullopt;
  data.resize(got);
  return data;
}

}  // namespace morvant
