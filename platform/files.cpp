#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsRegularFile(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every regular file of the current directory, in directory order.
template <typename Visit>
void ForEachFile(Visit visit) {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsRegularFile(name) && !visit(name)) break;
  }
  ::closedir(dir);
}

// The file a plain name stands for: the exact name, else the first case-insensitive match.
std::optional<std::string> Resolve(std::string_view name) {
  if (!Files::PlainName(name)) return std::nullopt;
  std::string exact(name);
  if (IsRegularFile(exact)) return exact;
  std::optional<std::string> found;
  ForEachFile([&](const std::string& candidate) {
    if (SameIgnoringCase(candidate, name)) found = candidate;
    return !found;
  });
  return found;
}

bool WriteAll(int fd, const std::vector<uint8_t>& data, int failAfter) {
  size_t limit = data.size();
  if (failAfter >= 0) limit = std::min(limit, static_cast<size_t>(failAfter));
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return done == data.size();
}

}  // namespace

bool Files::PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool Files::Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;  // DOS: also the names without an extension
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && Lower(pattern[0]) != Lower(name[0])) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

std::optional<std::vector<uint8_t>> Files::Read(std::string_view name) const {
  const auto path = Resolve(name);
  if (!path) return std::nullopt;
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    data.insert(data.end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

bool Files::Exists(std::string_view name) const {
  return Resolve(name).has_value();
}

bool Files::Write(std::string_view name, const std::vector<uint8_t>& data) {
  if (!PlainName(name)) return false;
  const std::string target = Resolve(name).value_or(std::string(name));
  const std::string temp = "." + target + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, failWriteAfter) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> Files::Find(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.find_first_of("/\\") != std::string_view::npos) return names;
  ForEachFile([&](const std::string& name) {
    if (Matches(pattern, name)) names.push_back(name);
    return true;
  });
  return names;
}

}  // namespace platform
