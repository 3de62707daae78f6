// SPDX-License-Identifier: GPL-3.0-or-later
// What an input leaves behind, as one digest line printed after it when the environment
// has MORVANT_FUZZ_DIGEST set. check_reset.sh compares the digests of inputs run one
// after the other in one process with those of each run alone: they differ when some
// state outlives its input. Without the variable nothing is computed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvant::fuzz {

struct FuzzMachine;

bool DigestsWanted();

// FNV-1a, 64 bits: fast, and order matters, which is what is wanted here.
class Digest {
 public:
  void Add(const void* data, size_t size);
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  void Add(uint64_t value) { Add(&value, sizeof value); }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Prints "morvant-fuzz digest" and the value to stderr.
void PrintDigest(const Digest& d);

// The machine's screen memory, colours, mode, console text, virtual time, what it was
// shown and played, and the game's whole state when there is a game; printed as above.
void ReportOutcome(const FuzzMachine& m, int exitCode = 0);

}  // namespace morvant::fuzz
