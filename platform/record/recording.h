// SPDX-License-Identifier: GPL-3.0-or-later
// A recording: everything a Host answered during one run, in the order it was asked,
// with where in the run it was asked. A run is a pure function of these answers, so the
// recording replays to the same screen.
//
// The text form, one item a line:
//   MORVANT-RECORDING 3                 format and version
//   program MORVANT.OVL                 the program that was started
//   build <id>                          the build that recorded it
//   start <seconds> <YYYY-MM-DD>        time of day and date at the start
//   pointer 0|1                         whether there was a pointing device
//   file <NAME> <checksum>              every data file in the directory at the start
//   <n>.<c> <kind> <args...>            an answer: n idle points after the previous
//                                       answer's, the c-th host call since that idle point
//   end <idle points> <screen> <state>  written when the program ends
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/timer.h"

namespace platform::record {

constexpr int kFormatVersion = 3;
// Format 2 checksummed the state's JSON report; 3 takes the program's own sum of it. A
// build reads both.
// From 3 on the screen's checksum is ScreenChecksum too.
constexpr int kSummedStateVersion = 3, kLanedScreenVersion = 3, kOldestFormatVersion = 2;
constexpr const char* kMagic = "MORVANT-RECORDING";

// Where in a run a host call was made: the number of idle points (calls of Host::Idle)
// before it, and its place among the host calls since the last of them (that Idle is 0).
struct Position {
  uint64_t idle = 0;
  uint64_t call = 0;
  bool operator==(const Position&) const = default;
};

struct Entry {
  enum class Kind : char {
    Key = 'k',         // a, b: character and scan code; flag: auto-repeat
    Move = 'm',        // a, b: pointer position
    Buttons = 'b',     // a: button bits
    Quit = 'q',        // the window was closed
    Screen = 'o',      // a: OpenScreen's answer
    SoundWait = 'w',   // a: WaitPcm's answer, b: microseconds it took
    TimeJump = 'j',    // b: microseconds the clock jumped (the host fell far behind)
    ChildStart = 's',  // text: the child's name
    ChildEnd = 'e',    // text: name, a: started, b: code
    Check = 'x',       // screen, state: checksums at this idle point
  };
  Position at;
  Kind kind = Kind::Key;
  int64_t a = 0, b = 0;
  bool flag = false;
  std::string text;
  uint32_t screen = 0, state = 0;

  // The event a Key/Move/Buttons/Quit entry stands for, and back.
  HostEvent Event() const;
  static Entry FromEvent(const HostEvent& event);
  // "a key read giving 0 72", for messages.
  std::string Describe() const;
};

struct DataFile {
  std::string name;
  uint32_t checksum = 0;
  bool operator==(const DataFile&) const = default;
};

struct Header {
  std::string program;
  std::string build;
  double startTimeOfDay = 0;
  Date startDate;
  bool pointer = true;
  std::vector<DataFile> files;
  int version = kFormatVersion;  // of the file it was read from
};

struct Ending {
  uint64_t idlePoints = 0;
  uint32_t screen = 0, state = 0;
};

struct Recording {
  Header header;
  std::vector<Entry> entries;    // positions absolute
  std::optional<Ending> ending;  // absent when the run never ended (a crash, a kill)
};

struct RecordingError {
  std::string message;
};

// What a run can reach, with room to spare: a recording past these is broken, not long.
// A line never holds more than a few numbers and a DOS name.
constexpr size_t kMaxLineBytes = 120;
constexpr size_t kMaxDataFiles = 1000;
constexpr int kMaxPointer = 1 << 20;
// A trillion idle points is more than a century of a program waiting for a key.
constexpr uint64_t kMaxIdlePoints = 1'000'000'000'000;
constexpr uint64_t kMaxHostCalls = 1'000'000'000'000;
// A sound wait as long as the longest clip, and a jump of the clock as long as a
// machine may sleep: a year.
constexpr int64_t kMaxSoundWaitMicroseconds = 3'600'000'000;
constexpr int64_t kMaxJumpMicroseconds = 366LL * 86'400'000'000;

std::string HeaderText(const Header& header);
// One entry as its line (with the newline), placed relative to `previous`.
std::string EntryLine(const Entry& entry, const Position& previous);
std::string EndingLine(const Ending& ending);

// A recording read as a stream, one line held at a time. The heading and every line
// after it are checked when it is opened, so that a broken recording is refused before
// it plays and its end is known; then the entries are read again one by one. A
// RecordingError names the line that is not understood; a last line cut short (the
// recording program died while writing it) is dropped.
class RecordingReader {
 public:
  // `in` must be able to go back to where the entries start.
  explicit RecordingReader(std::unique_ptr<std::istream> in);
  explicit RecordingReader(std::istream& in);
  const Header& header() const { return header_; }
  const std::optional<Ending>& ending() const { return ending_; }
  // The next entry (its position absolute); false after the last.
  bool Next(Entry& entry);

 private:
  void Open();
  void Rewind();
  // The next line that holds a word into words_; false at the end of the file.
  bool NextLine();
  [[noreturn]] void Fail(const std::string& why) const;

  std::unique_ptr<std::istream> owned_;
  std::istream* in_;
  Header header_;
  std::optional<Ending> ending_;
  std::istream::pos_type entriesStart_;
  uint64_t entriesLine_ = 0, lineNumber_ = 0;
  Position previous_;
  char line_[kMaxLineBytes + 1];
  std::vector<std::string_view> words_;
};

// Reads a whole recording at once (for tests and tools; a replay reads it as a stream).
Recording ParseRecording(std::istream& in);

}  // namespace platform::record
