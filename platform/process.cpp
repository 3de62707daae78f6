// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

// Runs a child program to its end and reports the outcome in DOS terms. A checked name becomes a
// path, the child is spawned with this process's environment, and a blocking wait turns its status
// into an exit code. The check without a start uses the same name rule and errno mapping.
extern char** environ;

namespace platform {
namespace {

int DosErrorFor(int error) {
  switch (error) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return dos_error::kPathNotFound;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return dos_error::kNotEnoughMemory;
    case ENOEXEC:
    case ELIBBAD:
      return dos_error::kBadFormat;
    default:
      return dos_error::kAccessDenied;
  }
}

bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

int StartFailure(const std::string& name) {
  if (!PlainName(name)) return dos_error::kPathNotFound;
  const std::string path = Files::ProgramPath(name);
  if (::access(path.c_str(), X_OK) == 0) return 0;
  return DosErrorFor(errno);
}

ChildResult StartProcess(const std::string& name) {
  if (!PlainName(name)) return {false, dos_error::kPathNotFound};
  const std::string path = Files::ProgramPath(name);
  // Output still buffered here must not appear after the child's.
  std::fflush(nullptr);
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error number rather than setting errno, so the result itself is
  // mapped.
  const int error = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return {false, DosErrorFor(error)};
  int status = 0;
  // A signal handled in this process can interrupt the wait with EINTR; the child is still running
  // then, so wait again.
  while (::waitpid(pid, &status, 0) < 0) {
    // Without a status to go by, the child's end counts as a program error.
    if (errno != EINTR) return {true, 1};
  }
  // A child killed by signal 9 gives 128 + 9 = 137.
  if (WIFSIGNALED(status)) return {true, (128 + WTERMSIG(status)) & 0xFF};
  return {true, WEXITSTATUS(status) & 0xFF};
}

}  // namespace platform
