// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_host.h"

#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/headless/png_writer.h"
#include "platform/headless/screen_text.h"
#include "platform/platform.h"

namespace platform::headless {

using Kind = Statement::Kind;

HeadlessHost::HeadlessHost(HeadlessConfig config, std::ostream& out, std::ostream& err)
    : config_(std::move(config)), out_(out), err_(err) {}

// A click's release is not queued with its press. When the press goes out, the platform's count of
// button reads is noted, and the release follows only once that count has grown: with 7 reads at
// the press, it waits for the eighth. Otherwise a program that polls events more often than it
// reads the buttons could miss the click.
bool HeadlessHost::PollEvent(HostEvent& event) {
  if (!pending_.empty()) {
    event = pending_.front().event;
    if (pending_.front().clickPress) {
      pressSeen_ = true;
      readsAtPress_ = platform_ ? platform_->buttonReads() : 0;
    }
    pending_.pop_front();
    return true;
  }
  const bool pressRead = platform_ == nullptr || platform_->buttonReads() > readsAtPress_;
  if (releasePending_ && pressSeen_ && pressRead) {
    releasePending_ = false;
    buttons_ = releaseButtons_;
    event = HostEvent{};
    event.type = HostEvent::Type::PointerButtons;
    event.buttons = buttons_;
    return true;
  }
  return false;
}

// Negative steps count as zero, so virtual time never runs back.
void HeadlessHost::Advance(double seconds) {
  now_ += std::max(0.0, seconds);
  if (now_ >= config_.limitSeconds) throw Stopped{true};
}

void HeadlessHost::Idle(double seconds) {
  // While a scripted pointer change is still on its way, or a wait runs, this is no idle
  // point: only time passes.
  if (!PointerChangePending() && now_ >= waitUntil_) {
    // The program gets one more idle point after the last statement, so that input the
    // statement gave (a last key) is acted on before the script counts as run out.
    if (scriptDone() && ++idleAfterScript_ > 1) throw Stopped{false};
    if (!scriptDone()) RunStatement();
  }
  Advance(seconds);
}

void HeadlessHost::Sleep(double seconds) {
  Advance(seconds);
}

void HeadlessHost::WriteText(std::string_view utf8) {
  out_ << utf8;
  out_.flush();
}

bool HeadlessHost::PointerChangePending() const {
  return !pending_.empty() || releasePending_;
}

void HeadlessHost::Push(HostEvent event, bool clickPress) {
  pending_.push_back(Pending{event, clickPress});
}

void HeadlessHost::PushKey(KeyStroke key) {
  HostEvent event;
  event.type = HostEvent::Type::Key;
  event.key = key;
  Push(event);
}

void HeadlessHost::PushButtons(int buttons, bool clickPress) {
  buttons_ = buttons;
  HostEvent event;
  event.type = HostEvent::Type::PointerButtons;
  event.buttons = buttons;
  Push(event, clickPress);
}

void HeadlessHost::RunStatement() {
  const Statement& s = config_.script[next_];
  // A repeated key or a typed text gives one press per idle point and stays the current statement
  // until its last one: a count of 3 takes three idle points before next_ moves on.
  bool done = true;
  switch (s.kind) {
    case Kind::Key:
      PushKey(s.key);
      done = ++repeatsDone_ >= s.count;
      break;
    case Kind::Type:
      PushKey(KeyStroke{static_cast<uint8_t>(s.text[repeatsDone_]), 0});
      done = ++repeatsDone_ >= static_cast<int>(s.text.size());
      break;
    case Kind::Move:
    case Kind::Click: {
      HostEvent move;
      move.type = HostEvent::Type::PointerMove;
      move.x = s.x;
      move.y = s.y;
      Push(move);
      if (s.kind == Kind::Click) {
        // Worked out before PushButtons overwrites buttons_. With button bit 1 held and a click of
        // bit 2, the press reports 3 and the release 1, so a held button stays down through the
        // click of another.
        releaseButtons_ = buttons_ & ~s.button;
        PushButtons(buttons_ | s.button, true);
        releasePending_ = true;
        pressSeen_ = false;
      }
      break;
    }
    case Kind::Down:
      PushButtons(buttons_ | s.button);
      break;
    case Kind::Up:
      PushButtons(0);
      break;
    case Kind::Wait:
      waitUntil_ = now_ + s.seconds;
      break;
    case Kind::Shot:
      Shot(s);
      break;
    case Kind::Dump:
      Dump(s);
      break;
    case Kind::Read:
      Read(s);
      break;
    case Kind::Echo:
      out_ << "= echo " << s.text << '\n' << std::flush;
      break;
  }
  if (done) {
    ++next_;
    repeatsDone_ = 0;
  }
}

// The runner may change directory before the program starts, so a relative name is tied to
// outputDir and not left to the current directory.
std::string HeadlessHost::OutputPath(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  return config_.outputDir + "/" + name;
}

void HeadlessHost::Shot(const Statement& s) {
  if (platform_ == nullptr) return;
  std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
  platform_->Render(pixels.data());
  if (!WritePng(OutputPath(s.text), pixels.data(), kScreenWidth, kScreenHeight)) {
    err_ << "line " << s.line << ": cannot write " << s.text << '\n';
  }
}

// A report that fails is the script's error line, never the end of the run.
void HeadlessHost::Dump(const Statement& s) {
  if (platform_ == nullptr) return;
  nlohmann::json state;
  try {
    state = nlohmann::json::parse(platform_->ReportState(), nullptr, false);
  } catch (const std::exception& e) {
    err_ << "line " << s.line << ": the program's state cannot be reported: " << e.what() << '\n';
    return;
  }
  // The parser is told not to throw, so text that is not JSON arrives here as a discarded value,
  // which is no object either. An empty object takes its place, so the two fields below are still
  // written.
  if (!state.is_object()) {
    err_ << "line " << s.line << ": the program's state is not a JSON object\n";
    state = nlohmann::json::object();
  }
  state["clockEvent"] = ClockStateName(platform_->clockEvent.state());
  state["palettePage"] = platform_->video.page;
  std::ofstream file(OutputPath(s.text));
  file << state.dump() << '\n';
  if (!file) err_ << "line " << s.line << ": cannot write " << s.text << '\n';
}

void HeadlessHost::Read(const Statement& s) {
  // The question marks remain when no platform is attached, or when the screen is in graphics mode
  // and there is no font to read it by.
  std::string text(s.length, '?');
  if (platform_ != nullptr && platform_->Mode() != kModeGraphics) {
    // The text screen's own cells: COL its column, ROW its row (1 to 25).
    text = Cp437ToUtf8(platform_->video.text.Characters(s.y, s.x, s.length));
  } else if (platform_ != nullptr && config_.font != nullptr) {
    text = ReadText(platform_->video, config_.font, s.x, s.y, s.length, s.doubleHeight);
  }
  out_ << "= read " << text << '\n' << std::flush;
}

}  // namespace platform::headless
