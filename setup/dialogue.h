// SPDX-License-Identifier: GPL-3.0-or-later
// The questions setup asks on the terminal, one run option after the other. Enter keeps
// the value shown in brackets; an answer the game would not accept is asked again; at the
// end of the input every remaining value is kept.
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "setup/run_options.h"

namespace morvant::setup {

using Check = std::function<std::optional<std::string>(std::string_view answer)>;

class Dialogue {
 public:
  Dialogue(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  // Asks until the answer passes `check`; gives the value it checked, or `current`.
  std::string Ask(std::string_view question, const std::string& current, std::string_view shown,
                  const Check& check, std::string_view hint);
  void Say(std::string_view text);
  bool ended() const { return ended_; }

 private:
  std::istream& in_;
  std::ostream& out_;
  bool ended_ = false;
};

// Asks for every run option of `options`, starting from the values it holds.
void AskRunOptions(Dialogue& d, RunOptions& options);

// Makes the sound device, its driver and its card parameters fit the driver files that
// are installed, keeping what already fits. False when there is no driver file at all.
bool SettleSound(RunOptions& options);

}  // namespace morvant::setup
