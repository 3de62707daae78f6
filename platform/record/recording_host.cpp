// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/recording_host.h"

#include <cmath>

namespace platform::record {

using Kind = Entry::Kind;

namespace {
// Stands between the program and another host, passing calls on and writing down, as entries
// placed by the cursor, the answers that depend on the outside. The program sees only now_ as its
// clock; it moves in Idle, Sleep and WaitPcm, and KeepPace makes the wrapped host follow it.
// Entries gather in the file's buffer until an Idle flushes them. Finish writes the sums that the
// last Idle left.
int64_t Microseconds(double seconds) {
  return std::llround(seconds * 1e6);
}
}  // namespace

RecordingHost::RecordingHost(Host& inner, std::FILE* out, Header header)
    : inner_(inner), out_(out), header_(std::move(header)) {
  innerStart_ = inner_.Now();
  // The wrapped host may have run for a while: started at 86390 with 20 seconds gone, the time
  // becomes 10 and the date the next day.
  header_.startTimeOfDay = std::fmod(inner_.StartTimeOfDay() + innerStart_, 86400.0);
  header_.startDate = AddDays(inner_.StartDate(),
                              static_cast<int>((inner_.StartTimeOfDay() + innerStart_) / 86400));
  header_.pointer = inner_.HasPointingDevice();
  std::fputs(HeaderText(header_).c_str(), out_);
  std::fflush(out_);
}

void RecordingHost::Write(Entry entry) {
  // The cursor must already have been moved for this call, as the entry takes its place from it.
  entry.at = cursor_.at;
  std::fputs(EntryLine(entry, lastWritten_).c_str(), out_);
  lastWritten_ = entry.at;
  unflushed_ = true;
}

void RecordingHost::Finish() {
  if (finished_) return;
  finished_ = true;
  std::fputs(EndingLine(Ending{cursor_.at.idle, idleScreen_, idleState_}).c_str(), out_);
  std::fflush(out_);
}

double RecordingHost::Now() {
  cursor_.Look();
  return now_;
}

double RecordingHost::StartTimeOfDay() {
  cursor_.Look();
  return header_.startTimeOfDay;
}

Date RecordingHost::StartDate() {
  cursor_.Look();
  return header_.startDate;
}

bool RecordingHost::PollEvent(HostEvent& event) {
  cursor_.Look();
  // An empty poll is not written: on replay, no entry at this place means no event.
  if (!inner_.PollEvent(event)) return false;
  cursor_.Input();
  Write(Entry::FromEvent(event));
  inputSinceCheck_ = true;
  return true;
}

void RecordingHost::KeepPace(bool idle) {
  const double behind = now_ - InnerTime();
  if (idle) {
    inner_.Idle(std::max(behind, 0.0));
  } else if (behind > 0) {
    inner_.Sleep(behind);
  }
  const double lag = InnerTime() - now_;
  // With now_ at 10.0 and the wrapped host at 10.4, a jump of 400000 is written and now_ becomes
  // 10.4. A lag of 0.2 is left alone and shortens the next wait.
  if (lag > kMaxLagSeconds) {
    Entry jump;
    jump.kind = Kind::TimeJump;
    jump.b = Microseconds(lag);
    // Adds the rounded value from the entry, so that the replay's clock makes the same step.
    now_ += jump.b / 1e6;
    Write(jump);
  }
}

void RecordingHost::CheckIfDue() {
  const double since = now_ - lastCheck_;
  // With the last check at 10.0, an idle point at 10.5 writes one if input came since; otherwise
  // the one at 12.0 does.
  if (!(inputSinceCheck_ && since >= kCheckAfterInputSeconds) && since < kCheckEverySeconds) {
    return;
  }
  Entry check;
  check.kind = Kind::Check;
  check.screen = idleScreen_;
  check.state = idleState_;
  Write(check);
  inputSinceCheck_ = false;
  lastCheck_ = now_;
}

void RecordingHost::Idle(double seconds) {
  // Taken before the clock moves, at the same moment ReplayHost::Idle makes its comparison.
  snapshot_.AtIdle(now_, cursor_.Idle());
  idleScreen_ = snapshot_.Screen();
  idleState_ = snapshot_.State();
  CheckIfDue();
  // Everything up to this idle point reaches the file, so a run that dies from here on
  // still replays to here.
  if (unflushed_) {
    std::fflush(out_);
    unflushed_ = false;
  }
  now_ += std::max(0.0, seconds);
  KeepPace(true);
}

void RecordingHost::Sleep(double seconds) {
  cursor_.Call();
  now_ += std::max(0.0, seconds);
  KeepPace(false);
}

bool RecordingHost::OpenScreen() {
  cursor_.Call();
  Entry e;
  e.kind = Kind::Screen;
  e.a = inner_.OpenScreen();
  Write(e);
  return e.a != 0;
}

void RecordingHost::CloseScreen() {
  cursor_.Call();
  inner_.CloseScreen();
}

void RecordingHost::Present(const uint32_t* pixels) {
  cursor_.Call();
  snapshot_.Presented(pixels);
  inner_.Present(pixels);
}

void RecordingHost::WriteText(std::string_view utf8) {
  cursor_.Call();
  inner_.WriteText(utf8);
}

bool RecordingHost::HasPointingDevice() {
  cursor_.Look();
  return header_.pointer;
}

void RecordingHost::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  cursor_.Call();
  inner_.PlayPcm(samples, count, rate);
}

bool RecordingHost::WaitPcm(double seconds) {
  cursor_.Call();
  const double before = InnerTime();
  Entry e;
  e.kind = Kind::SoundWait;
  e.a = inner_.WaitPcm(seconds);
  // How long the sound takes is up to the host, so the time is measured, not taken from `seconds`.
  e.b = Microseconds(std::max(0.0, InnerTime() - before));
  now_ += e.b / 1e6;
  Write(e);
  return e.a != 0;
}

void RecordingHost::StopPcm() {
  cursor_.Call();
  inner_.StopPcm();
}

void RecordingHost::ChildStarts(std::string_view name) {
  cursor_.Call();
  Entry e;
  e.kind = Kind::ChildStart;
  e.text = name;
  Write(e);
  inner_.ChildStarts(name);
}

void RecordingHost::ChildEnds(std::string_view name, bool started, int code) {
  cursor_.Call();
  Entry e;
  e.kind = Kind::ChildEnd;
  e.text = name;
  e.a = started;
  e.b = code;
  Write(e);
  inner_.ChildEnds(name, started, code);
}

}  // namespace platform::record
