/*
 * Answers the program from a loaded recording and checks that it asks in the recorded order. Each
 * call moves or reads the cursor, and Take compares that position with the next unused entry: a
 * match is consumed, a gap means nothing was recorded, and anything else throws Diverged. The
 * clock is rebuilt from the requested waits and the recorded jumps and sound waits. Idle also
 * compares checksums and decides when to hand over, after which input, waiting and sound come from
 * the wrapped host.
 */
#include "platform/record/replay_host.h"

#include <cstdio>

namespace platform::record {

using Kind = Entry::Kind;

ReplayHost::ReplayHost(Host& inner, Recording recording, ReplayOptions options)
    : inner_(inner), rec_(std::move(recording)), options_(options) {
  innerBase_ = inner_.Now();
  // A recording with neither entries nor an ending has nothing to answer with, so the wrapped host
  // serves from the start.
  if (!options_.takeOverAt && !rec_.ending && rec_.entries.empty()) options_.takeOverAt = 0;
  // Idle makes this decision only once the program first idles, so a take-over at 0 has to happen
  // here.
  if (options_.takeOverAt && *options_.takeOverAt == 0) TakeOver();
}

void ReplayHost::Diverge(const std::string& what) const {
  throw Diverged{cursor_.at.idle, "at idle point " + std::to_string(cursor_.at.idle) +
                                      " (host call " + std::to_string(cursor_.at.call) +
                                      ") " + what};
}

// Null means that no entry belongs to this position, and the caller decides whether that is
// acceptable. The pointer stays valid because the entries are not changed after construction.
const Entry* ReplayHost::Take(std::initializer_list<Kind> kinds, const char* asked) {
  if (next_ >= rec_.entries.size()) return nullptr;
  const Entry& e = rec_.entries[next_];
  // The program has gone past an answer it never asked for, such as an entry at call 2 of an idle
  // point when the cursor is already at call 3.
  if (e.at.idle < cursor_.at.idle || (e.at.idle == cursor_.at.idle && e.at.call < cursor_.at.call)) {
    Diverge(std::string("the program ") + asked + " where the recording had " + e.Describe() +
            " at host call " + std::to_string(e.at.call) + " of idle point " +
            std::to_string(e.at.idle));
  }
  if (!(e.at == cursor_.at)) return nullptr;
  for (Kind k : kinds) {
    if (e.kind == k) {
      ++next_;
      return &e;
    }
  }
  Diverge(std::string("the program ") + asked + " where the recording has " + e.Describe());
}

void ReplayHost::Nothing(const char* asked) {
  // With no kinds to accept, an entry at this very position is a divergence, and so is one passed
  // by.
  if (Replaying()) Take({}, asked);
}

void ReplayHost::Verify(const char* what, uint32_t recorded, uint32_t here, const char* whose) {
  if (recorded == here) return;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " (checksum %08x, recorded %08x)", here, recorded);
  Diverge(std::string("the ") + what + " differs from " + whose + numbers);
}

void ReplayHost::TakeOver() {
  takenOver_ = true;
  // Shifts the base so that Now carries on without a step: with now_ at 100 and the wrapped host
  // at 40 the base is -60, and 40 - -60 is 100 again.
  innerBase_ = inner_.Now() - now_;
}

void ReplayHost::KeepPace() {
  if (options_.speed <= 0) return;
  // Whatever the player does meanwhile waits for the take-over; closing the window
  // takes over at once, so that it closes.
  HostEvent event;
  while (inner_.PollEvent(event)) {
    if (event.type != HostEvent::Type::Quit) continue;
    // Kept here because it has already left the wrapped host's queue; PollEvent hands it out
    // before asking that host for more.
    playerEvents_.push_back(event);
    TakeOver();
    return;
  }
  // At speed 2, recorded second 10 is due 5 s after the base; if the wrapped host is at 4.8 s it
  // sleeps 0.2 s. When it is late there is no sleep, so the replay catches up.
  const double ahead = innerBase_ + now_ / options_.speed - inner_.Now();
  if (ahead > 0) inner_.Sleep(ahead);
}

double ReplayHost::Now() {
  cursor_.Look();
  Nothing("reads the clock");
  return Replaying() ? now_ : inner_.Now() - innerBase_;
}

double ReplayHost::StartTimeOfDay() {
  cursor_.Look();
  Nothing("reads the start time");
  // Stays the recorded value after the take-over too, which fits a clock that runs on from the
  // recorded time.
  return rec_.header.startTimeOfDay;
}

Date ReplayHost::StartDate() {
  cursor_.Look();
  Nothing("reads the start date");
  return rec_.header.startDate;
}

bool ReplayHost::PollEvent(HostEvent& event) {
  cursor_.Look();
  if (!Replaying()) {
    if (playerEvents_.empty()) return inner_.PollEvent(event);
    event = playerEvents_.front();
    playerEvents_.pop_front();
    return true;
  }
  const Entry* e = Take({Kind::Key, Kind::Move, Kind::Buttons, Kind::Quit}, "reads input");
  if (e) {
    event = e->Event();
    // Set just as the recorder does after an event, so that cursor_.Idle() reports the same to the
    // snapshot.
    cursor_.busy = true;
  }
  return e != nullptr;
}

void ReplayHost::Idle(double seconds) {
  const bool busy = cursor_.Idle();
  if (Replaying()) {
    snapshot_.AtIdle(now_, busy);
    // The recorder writes a check before any time jump of the same idle point, so the two must be
    // taken in that order.
    if (const Entry* check = Take({Kind::Check}, "idles")) {
      Verify("screen", check->screen, snapshot_.Screen(), "the recording's");
      Verify("state", check->state, snapshot_.State(), "the recording's");
    }
    if (rec_.ending && cursor_.at.idle == rec_.ending->idlePoints) {
      Verify("screen", rec_.ending->screen, snapshot_.Screen(), "the recording's last");
      Verify("state", rec_.ending->state, snapshot_.State(), "the recording's last");
      endMatched_ = cursor_.at.idle;
    }
    // Past the last entry of a run that never ended, or past the end of one the runner
    // stopped while it still ran, the recording holds nothing more.
    const bool ranOut = next_ >= rec_.entries.size() &&
                        (!rec_.ending || cursor_.at.idle > rec_.ending->idlePoints);
    // Comes after the checks, so the idle point of the take-over is still verified. With an ending
    // at 120 and no take-over asked for, 120 is replayed and 121 handed over.
    if (ranOut || (options_.takeOverAt && cursor_.at.idle >= *options_.takeOverAt)) TakeOver();
  }
  // Tested again because the take-over may just have happened; the whole wait then goes to the
  // wrapped host.
  if (!Replaying()) return inner_.Idle(seconds);
  now_ += std::max(0.0, seconds);
  if (const Entry* jump = Take({Kind::TimeJump}, "idles")) now_ += jump->b / 1e6;
  KeepPace();
}

void ReplayHost::Sleep(double seconds) {
  cursor_.Call();
  if (!Replaying()) return inner_.Sleep(seconds);
  now_ += std::max(0.0, seconds);
  if (const Entry* jump = Take({Kind::TimeJump}, "waits")) now_ += jump->b / 1e6;
  KeepPace();
}

bool ReplayHost::OpenScreen() {
  cursor_.Call();
  if (!Replaying()) return inner_.OpenScreen();
  const Entry* e = Take({Kind::Screen}, "opens the screen");
  // Unlike a poll for input, opening the screen is written down whatever the answer, so finding no
  // entry is a divergence.
  if (!e) Diverge("the program opens the screen where the recording has nothing");
  // A recorded failure is repeated without trying the real screen, but a recorded success needs
  // one that opens.
  if (e->a && !inner_.OpenScreen()) Diverge("the screen cannot be opened here");
  return e->a != 0;
}

void ReplayHost::CloseScreen() {
  cursor_.Call();
  Nothing("closes the screen");
  inner_.CloseScreen();
}

void ReplayHost::Present(const uint32_t* pixels) {
  cursor_.Call();
  Nothing("shows the screen");
  snapshot_.Presented(pixels);
  inner_.Present(pixels);
}

void ReplayHost::WriteText(std::string_view utf8) {
  cursor_.Call();
  Nothing("writes text");
  inner_.WriteText(utf8);
}

bool ReplayHost::HasPointingDevice() {
  cursor_.Look();
  Nothing("asks for the pointing device");
  return rec_.header.pointer;
}

void ReplayHost::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  cursor_.Call();
  Nothing("plays a sound");
  // Without a pace the waits take no real time, so sound is left out until the take-over.
  if (!Replaying() || options_.speed > 0) inner_.PlayPcm(samples, count, rate);
}

bool ReplayHost::WaitPcm(double seconds) {
  cursor_.Call();
  if (!Replaying()) return inner_.WaitPcm(seconds);
  const Entry* e = Take({Kind::SoundWait}, "waits for the sound");
  if (!e) Diverge("the program waits for the sound where the recording has nothing");
  // The recorded length stands in for the real wait; the wrapped host's sound is not asked, and
  // KeepPace spends the time.
  now_ += e->b / 1e6;
  KeepPace();
  return e->a != 0;
}

void ReplayHost::StopPcm() {
  cursor_.Call();
  Nothing("stops the sound");
  if (!Replaying() || options_.speed > 0) inner_.StopPcm();
}

void ReplayHost::ChildStarts(std::string_view name) {
  cursor_.Call();
  if (!Replaying()) return inner_.ChildStarts(name);
  const Entry* e = Take({Kind::ChildStart}, "starts a child");
  if (!e || e->text != name) {
    Diverge("the program starts " + std::string(name) + " where the recording " +
            (e ? "starts " + e->text : std::string("has nothing")));
  }
}

void ReplayHost::ChildEnds(std::string_view name, bool started, int code) {
  cursor_.Call();
  if (!Replaying()) return inner_.ChildEnds(name, started, code);
  const Entry* e = Take({Kind::ChildEnd}, "gets a child back");
  // The name, whether it started and its code must all agree, since the program may act on each of
  // them.
  if (!e || e->text != name || e->a != started || e->b != code) {
    Diverge(std::string(name) + " ends with " + std::to_string(code) + " where the recording " +
            (e ? "has " + e->Describe() : std::string("has nothing")));
  }
}

}  // namespace platform::record
