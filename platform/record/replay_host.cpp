// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/replay_host.h"

#include <algorithm>
#include <cstdio>

namespace platform::record {

using Kind = Entry::Kind;

namespace {
// A paced wait is made of waits this long at most, with a look for the window's close
// between them: a long recorded wait never holds the window shut.
constexpr double kPaceStepSeconds = 0.05;
}  // namespace

// Answers the program from a recording, then hands over to the wrapped host. One entry is held
// ready in next_; a call moves the cursor and asks Take whether that entry belongs here, and a
// mismatch throws Diverged. The clock advances by the waits asked for and the times recorded, and
// with a speed above zero the wrapped host is made to wait along. After TakeOver, input, waits and
// the clock come from the wrapped host, the clock running on from where the replay left it.
ReplayHost::ReplayHost(Host& inner, RecordingReader& recording, ReplayOptions options)
    : inner_(inner), rec_(recording), options_(options) {
  innerBase_ = inner_.Now();
  Advance();
  // A recording with neither an entry nor an ending has nothing to replay, so the wrapped host
  // takes over from the start.
  if (!options_.takeOverAt && !rec_.ending() && !next_) options_.takeOverAt = 0;
  if (options_.takeOverAt && *options_.takeOverAt == 0) TakeOver();
}

void ReplayHost::Advance() {
  Entry e;
  try {
    if (rec_.Next(e)) {
      next_ = std::move(e);
    } else {
      next_.reset();
    }
  } catch (const RecordingError& error) {
    // The file changed under the replay after it was checked.
    Diverge("where the recording cannot be read: " + error.message);
  }
}

void ReplayHost::Diverge(const std::string& what) const {
  throw Diverged{cursor_.at.idle, "at idle point " + std::to_string(cursor_.at.idle) +
                                      " (host call " + std::to_string(cursor_.at.call) + ") " +
                                      what};
}

const Entry* ReplayHost::Take(std::initializer_list<Kind> kinds, const char* asked) {
  if (!next_) return nullptr;
  const Entry& e = *next_;
  if (e.at.idle < cursor_.at.idle ||
      (e.at.idle == cursor_.at.idle && e.at.call < cursor_.at.call)) {
    Diverge(std::string("the program ") + asked + " where the recording had " + e.Describe() +
            " at host call " + std::to_string(e.at.call) + " of idle point " +
            std::to_string(e.at.idle));
  }
  if (!(e.at == cursor_.at)) return nullptr;
  for (Kind k : kinds) {
    if (e.kind == k) {
      taken_ = std::move(*next_);
      Advance();
      return &taken_;
    }
  }
  Diverge(std::string("the program ") + asked + " where the recording has " + e.Describe());
}

// Unlike in Take, another kind at this place is no divergence; the entry stays for the next
// question.
const Entry* ReplayHost::TakeIf(Kind kind) {
  if (!next_ || !(next_->at == cursor_.at) || next_->kind != kind) return nullptr;
  return Take({kind}, "");
}

void ReplayHost::Nothing(const char* asked) {
  // With no kind accepted, whatever entry stands at this place diverges: the recorded run got an
  // answer here that this call does not ask for.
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
  // Keeps the clock continuous: with now_ at 30 and the wrapped host at 5, the base becomes -25,
  // and a second later Now gives 31.
  innerBase_ = inner_.Now() - now_;
}

void ReplayHost::Pass(double seconds, bool jump) {
  now_ += seconds;
  if (options_.speed <= 0) return inner_.Sleep(seconds);
  // A jump takes no real time: at speed 2, a jump of 10 seconds adds 5 to the time KeepPace waits
  // for, and lowering the base by 5 cancels it.
  if (jump) innerBase_ -= seconds / options_.speed;
  KeepPace();
}

void ReplayHost::KeepPace() {
  // What the player does meanwhile is not the recording's and is let go; closing the
  // window (or a signal the host takes as one) takes over at once, so that it closes.
  for (;;) {
    HostEvent event;
    while (inner_.PollEvent(event)) {
      if (event.type != HostEvent::Type::Quit) continue;
      // Kept so that PollEvent can give the close to the program after the takeover.
      playerEvents_.push_back(event);
      TakeOver();
      return;
    }
    // The wrapped host's time at which now_ is due: at speed 2, a now_ of 10 is due 5 seconds
    // after the base.
    const double ahead = innerBase_ + now_ / options_.speed - inner_.Now();
    if (!(ahead > 0)) return;
    inner_.Sleep(std::min(ahead, kPaceStepSeconds));
  }
}

double ReplayHost::Now() {
  cursor_.Look();
  Nothing("reads the clock");
  return Replaying() ? now_ : inner_.Now() - innerBase_;
}

double ReplayHost::StartTimeOfDay() {
  cursor_.Look();
  Nothing("reads the start time");
  // Remains the recorded start after a takeover, as the clock goes on counting from it.
  return rec_.header().startTimeOfDay;
}

Date ReplayHost::StartDate() {
  cursor_.Look();
  Nothing("reads the start date");
  return rec_.header().startDate;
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
    cursor_.Input();
  }
  return e != nullptr;
}

void ReplayHost::Idle(double seconds) {
  const Cursor::Stretch stretch = cursor_.Idle();
  if (Replaying()) {
    snapshot_.AtIdle(now_, stretch);
    // A jump may be all that was written here: the recording host fell behind while the
    // program waited, with no check due.
    if (const Entry* check = TakeIf(Kind::Check)) {
      Verify("screen", check->screen, snapshot_.Screen(), "the recording's");
      Verify("state", check->state, snapshot_.State(), "the recording's");
    }
    // Comes before the takeover below, so the last idle point is compared even if the replay stops
    // there.
    if (rec_.ending() && cursor_.at.idle == rec_.ending()->idlePoints) {
      Verify("screen", rec_.ending()->screen, snapshot_.Screen(), "the recording's last");
      Verify("state", rec_.ending()->state, snapshot_.State(), "the recording's last");
      endMatched_ = cursor_.at.idle;
    }
    // Past the last entry of a run that never ended, or past the end of one the runner
    // stopped while it still ran, the recording holds nothing more.
    const bool ranOut = !next_ && (!rec_.ending() || cursor_.at.idle > rec_.ending()->idlePoints);
    // With an ending at 500, point 500 is still replayed and 501 takes over; without one, the
    // first idle point with no entry left does.
    if (ranOut || (options_.takeOverAt && cursor_.at.idle >= *options_.takeOverAt)) TakeOver();
  }
  if (!Replaying()) return inner_.Idle(seconds);
  // The recorder writes a jump after the check of the same idle point, so it can be next only now.
  const Entry* jump = Take({Kind::TimeJump}, "idles");
  const double jumped = jump ? jump->b / 1e6 : 0;
  Pass(std::max(0.0, seconds));
  if (jump) Pass(jumped, true);
}

void ReplayHost::Sleep(double seconds) {
  cursor_.Call();
  if (!Replaying()) return inner_.Sleep(seconds);
  const Entry* jump = Take({Kind::TimeJump}, "waits");
  const double jumped = jump ? jump->b / 1e6 : 0;
  Pass(std::max(0.0, seconds));
  if (jump) Pass(jumped, true);
}

bool ReplayHost::OpenScreen() {
  cursor_.Call();
  if (!Replaying()) return inner_.OpenScreen();
  const Entry* e = Take({Kind::Screen}, "opens the screen");
  if (!e) Diverge("the program opens the screen where the recording has nothing");
  // A recorded failure is answered without trying; a recorded success needs the screen to open
  // here too.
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
  return rec_.header().pointer;
}

void ReplayHost::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  cursor_.Call();
  Nothing("plays a sound");
  // At speed 0 or below the waits are not paced, so the sound is left out until a takeover.
  if (!Replaying() || options_.speed > 0) inner_.PlayPcm(samples, count, rate);
}

bool ReplayHost::WaitPcm(double seconds) {
  cursor_.Call();
  if (!Replaying()) return inner_.WaitPcm(seconds);
  const Entry* e = Take({Kind::SoundWait}, "waits for the sound");
  if (!e) Diverge("the program waits for the sound where the recording has nothing");
  const bool playing = e->a != 0;
  // The recorded length counts, not `seconds`; the wrapped host is not asked about its sound.
  Pass(e->b / 1e6);
  return playing;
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
  // A missing entry diverges as well, since the recorder writes one for each start.
  if (!e || e->text != name) {
    Diverge("the program starts " + std::string(name) + " where the recording " +
            (e ? "starts " + e->text : std::string("has nothing")));
  }
}

void ReplayHost::ChildEnds(std::string_view name, bool started, int code) {
  cursor_.Call();
  if (!Replaying()) return inner_.ChildEnds(name, started, code);
  const Entry* e = Take({Kind::ChildEnd}, "gets a child back");
  // While replaying, the wrapped host is not told of the child; its name, whether it started and
  // its code are only compared.
  if (!e || e->text != name || e->a != started || e->b != code) {
    Diverge(std::string(name) + " ends with " + std::to_string(code) + " where the recording " +
            (e ? "has " + e->Describe() : std::string("has nothing")));
  }
}

}  // namespace platform::record
