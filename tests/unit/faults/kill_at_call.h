// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a step in a traced child process and kills it at one of its system calls, to see
// what a crash or a power cut at that moment would leave on disk.
#pragma once
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace morvant::faults {

enum class Killed { AtCall, StepEnded, CannotTrace };

// Kills the child at the entry of system call number `stop` (from 0), counted from the
// start of `step`; StepEnded when the step finished before reaching it.
inline Killed KillAtCall(int stop, const std::function<void()>& step) {
  constexpr int kCannotTrace = 99;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kCannotTrace);
    ::raise(SIGSTOP);
    step();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);  // stopped before the step
  if (WIFEXITED(status)) return Killed::CannotTrace;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  // Each call stops twice, at its entry and its exit.
  for (int s = 0; s < 2 * stop + 1; ++s) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return Killed::StepEnded;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return Killed::AtCall;
}

// Makes every file of `dir` minutes old, as if the player came back later: what a killed
// step left behind is then stale for the next step to sweep, so each step meets the same
// few files and not every leftover of the steps before it.
inline void AgeFiles(const std::filesystem::path& dir) {
  const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_symlink()) std::filesystem::last_write_time(entry.path(), before);
  }
}

}  // namespace morvant::faults
