// SPDX-License-Identifier: GPL-3.0-or-later
// DOS "load and execute": a program starts a child program by name, waits for it and
// gets back its exit code, or the DOS error code when the child could not be started.
#pragma once
#include <functional>
#include <string>

namespace platform {

class Platform;

// DOS error codes of a failed start.
namespace dos_error {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNotEnoughMemory = 8;
constexpr int kBadFormat = 11;
}  // namespace dos_error

struct ChildResult {
  bool started = false;  // false: the child never ran and `code` is a DOS error code
  int code = 0;          // the child's exit code (low 8 bits) or the DOS error code
};

// Starts ./name (a name in the current directory, else in the installed game's programs
// folder, never searched for on the PATH) with this process's environment and no arguments, and waits for it to end. A child killed
// by a signal counts as ending with 128 + the signal number, as a shell reports it.
ChildResult StartProcess(const std::string& name);

// Whether StartProcess could start the program: 0 when the file is there and may be run,
// else the DOS error code its start would give. For children run some other way (inside
// this process) that still must fail as DOS would when their file is missing.
int StartFailure(const std::string& name);

// Who starts children for RunChild: StartProcess unless replaced. Tests and the headless
// runner put stand-in children here; an empty function brings back StartProcess.
using ChildStarter = std::function<ChildResult(const std::string& name)>;
void SetChildStarter(ChildStarter starter);

// Runs a child as DOS would for the program on `p`: the screen is switched to the text
// mode first (the program finds the text mode afterwards, which is what the children
// leave behind; the screen itself stays open), then the child is started.
ChildResult RunChild(Platform& p, const std::string& name);

}  // namespace platform
