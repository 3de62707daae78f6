// SPDX-License-Identifier: GPL-3.0-or-later
// WebHost around the game, as every windowed backend has it (platform/window): the
// host's overlay (the pause, the options, the close question) holding the game and drawn
// above the picture, the options applied in the page's terms and kept in MORVANT.DSK,
// the controller's buttons given their shared meaning, and the focus and full screen as
// the browser reports them.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/lamp_look.h"
#include "platform/video.h"
#include "platform/web/web_host.h"
#include "platform/window/desktop_options_store.h"

namespace platform::web {
namespace {

// The game held (page_comforts.js): the sound held, a wait with no timer; the overlay
// drawn on its canvas above the picture (page_screen.js), or taken away (null).
EM_JS(void, page_hold, (bool held), { Module.page.hold(held); });
EM_JS(void, page_show_overlay, (const uint8_t* rgba), { Module.page.showOverlay(rgba); });
// The options as the page applies them.
EM_JS(void, page_set_scaling, (const char* name), { Module.page.setScaling(UTF8ToString(name)); });
EM_JS(void, page_set_full_screen, (bool on), { Module.page.setFullScreen(on); });
EM_JS(void, page_set_gain, (double gain), { Module.page.sound.setGain(gain); });
EM_JS(void, page_set_controller, (bool on), { Module.page.pad.setEnabled(on); });

}  // namespace

// A line of MORVANT.DSK it cannot use is told on the console, as the desktop tells it
// on the terminal.
void WebHost::LoadOptions() {
  std::vector<std::string> problems;
  options_ = window::LoadDesktopOptions(options_, problems);
  for (const std::string& problem : problems) {
    WriteText(std::string(window::kDesktopOptionsFile) + ": " + problem + "\n");
  }
  // A page cannot start in full screen: the browser lets only the player's gesture ask.
  options_.fullScreen = false;
  ApplyAllOptions();
}

void WebHost::OnPadButton(int button) {
  if (!page_ || button < 0 || button > static_cast<int>(window::PadButton::DpadRight)) return;
  const auto pad = static_cast<window::PadButton>(button);
  page_->TakePadPress(window::PressForButton(pad, page_->Paused()));
}

void WebHost::OnPadStick(bool across, int value) {
  if (!page_) return;
  std::vector<window::ControllerPress> presses;
  page_->stick_.Move(across, value, page_->Paused(), presses);
  for (const auto& press : presses) page_->TakePadPress(press);
}

// The controller turned off is not heard at all (the page stops reading it too).
void WebHost::TakePadPress(const window::ControllerPress& press) {
  if (!options_.controller) return;
  if (press.overlay) {
    Apply(overlay_.Press(*press.overlay));
  } else if (press.key) {
    PushKey(*press.key);
  }
}

void WebHost::OnHostKey(window::OverlayKey key) {
  if (page_) page_->Apply(page_->overlay_.Press(key));
}

void WebHost::OnFocus(bool gained) {
  if (!page_) return;
  auto& overlay = page_->overlay_;
  page_->Apply(gained ? overlay.FocusGained() : overlay.FocusLost());
}

void WebHost::OnFullScreen(bool on) {
  if (!page_ || page_->options_.fullScreen == on) return;
  page_->options_.fullScreen = on;
  window::SaveDesktopOptions(page_->options_);
  if (page_->Paused()) page_->ShowOverlay();
}

// The browser asks in words of its own, and its question holds the page; the overlay's
// question under it says the same and holds the game until the player has answered.
// Outside an assignment the tab closes without a question.
bool WebHost::OnCloseRequested() {
  if (!page_ || page_->quitAsked_) return false;
  const auto outcome = page_->overlay_.CloseRequested(page_->assignmentRunning_);
  if (outcome.quit) return false;
  page_->Apply(outcome);
  return true;
}

// The player stayed: the browser's answer was "keep playing".
void WebHost::OnCloseKept() {
  if (!page_ || page_->overlay_.shown() != window::HostOverlay::Shown::CloseQuestion) return;
  page_->Apply(page_->overlay_.Press(window::OverlayKey::Esc));
}

void WebHost::Apply(const window::HostOverlay::Outcome& outcome) {
  // As the menu's QUIT: the program ends its own way, and the page says so.
  window::EndGameIfAsked(outcome, quitAsked_, overlay_, events_);
  if (outcome.changed >= 0) ApplyOption(outcome.changed);
  if (outcome.redraw || outcome.quit || Paused() != pause_.paused()) ShowOverlay();
  if (outcome.quit) InputArrived();
}

// A change takes effect at once and is kept in the page's MORVANT.DSK.
void WebHost::ApplyOption(int line) {
  switch (line) {
    case window::HostOverlay::kScaling: page_set_scaling(window::ScalingName(options_.scaling)); break;
    case window::HostOverlay::kFullScreen: page_set_full_screen(options_.fullScreen); break;
    case window::HostOverlay::kVolume:
    case window::HostOverlay::kMute: page_set_gain(window::SoundGain(options_)); break;
    case window::HostOverlay::kSignals: SetSignalShapes(options_.signalShapes); break;
    case window::HostOverlay::kController: page_set_controller(options_.controller); break;
    default: break;
  }
  window::SaveDesktopOptions(options_);
}

void WebHost::ApplyAllOptions() {
  page_set_scaling(window::ScalingName(options_.scaling));
  page_set_gain(window::SoundGain(options_));
  SetSignalShapes(options_.signalShapes);
  page_set_controller(options_.controller);
}

// The game's time stops the moment the overlay holds it and goes on when it lets go; the
// overlay is drawn on a canvas of its own above the picture, never into the picture.
void WebHost::ShowOverlay() {
  const bool held = Paused();
  if (held != pause_.paused()) {
    if (held) {
      pause_.Pause(RealNow());
      events_.Buttons(0);  // a button held into the pause is let go
    } else {
      pause_.Resume(RealNow());
    }
    page_hold(held);
  }
  if (!held) {
    page_show_overlay(nullptr);
    return;
  }
  std::vector<uint32_t> argb(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  overlay_.Draw(argb.data());
  layer_.resize(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t p = argb[i];
    layer_[4 * i] = static_cast<uint8_t>(p >> 16);
    layer_[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    layer_[4 * i + 2] = static_cast<uint8_t>(p);
    layer_[4 * i + 3] = static_cast<uint8_t>(p >> 24);
  }
  page_show_overlay(layer_.data());
}

// While held, a press is the overlay's: on the options it works a line (the right button
// steps back) or, off the panel, closes them; on the pause a tap goes on, as a phone has
// no Pause key.
void WebHost::OverlayPress(int x, int y, int buttons) {
  const int button = (buttons & 1) ? 1 : (buttons & 2) ? 2 : 0;
  if (button == 0) return;
  if (overlay_.shown() == window::HostOverlay::Shown::Paused) {
    Apply(overlay_.Press(window::OverlayKey::Enter));
  } else {
    Apply(overlay_.Click(std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1), button));
  }
}

std::string WebHost::OverlayReport() {
  if (!page_) return "{}";
  const auto& overlay = page_->overlay_;
  static constexpr const char* kShown[] = {"none", "paused", "options", "close"};
  std::string text = std::string("{\"shown\":\"") + kShown[static_cast<int>(overlay.shown())] +
                     "\",\"line\":" + std::to_string(overlay.line()) +
                     ",\"signalShapes\":" + (SignalShapes() ? "true" : "false") + ",\"lines\":[";
  for (int line = 0; line < window::HostOverlay::kLines; ++line) {
    text += (line ? ",\"" : "\"") + overlay.LineText(line) + "\"";
  }
  return text + "]}";
}

}  // namespace platform::web

extern "C" {
// 0 Pause, 1 the options.
EMSCRIPTEN_KEEPALIVE void morvant_host_key(int key) {
  using platform::window::OverlayKey;
  platform::web::WebHost::OnHostKey(key == 1 ? OverlayKey::Options : OverlayKey::Pause);
}
EMSCRIPTEN_KEEPALIVE void morvant_pad_button(int button) {
  platform::web::WebHost::OnPadButton(button);
}
EMSCRIPTEN_KEEPALIVE void morvant_pad_stick(int across, int value) {
  platform::web::WebHost::OnPadStick(across != 0, value);
}
EMSCRIPTEN_KEEPALIVE void morvant_focus(int gained) {
  platform::web::WebHost::OnFocus(gained != 0);
}
EMSCRIPTEN_KEEPALIVE void morvant_full_screen(int on) {
  platform::web::WebHost::OnFullScreen(on != 0);
}
EMSCRIPTEN_KEEPALIVE int morvant_close_requested() {
  return platform::web::WebHost::OnCloseRequested() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void morvant_close_kept() {
  platform::web::WebHost::OnCloseKept();
}
EMSCRIPTEN_KEEPALIVE const char* morvant_test_overlay() {
  static std::string report;
  report = platform::web::WebHost::OverlayReport();
  return report.c_str();
}
}
