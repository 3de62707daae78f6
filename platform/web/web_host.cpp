// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/video.h"
#include "platform/web/web_keys.h"

namespace platform::web {
namespace {

constexpr const char* kScreen = "#screen";
// The shortest wait for input the page yields for: shorter ones are gathered (see Idle).
// A wait ends at the first input anyway, so a longer one delays no key.
constexpr double kIdleBatchSeconds = 0.012;

// The page's side of the screen, the sound and the text (page_screen.js, page_sound.js).
EM_JS(void, page_show_frame, (const uint8_t* rgba, int x, int y, int w, int h),
      { Module.page.showFrame(rgba, x, y, w, h); });
EM_JS(void, page_request_draw, (), { Module.page.requestDraw(); });
EM_JS(void, page_clear_screen, (), { Module.page.clearScreen(); });
EM_JS(void, page_text_line, (const char* text, int length),
      { Module.page.textLine(UTF8ToString(text, length)); });
EM_JS(void, page_toggle_full_screen, (), { Module.page.toggleFullScreen(); });
EM_JS(void, page_play_pcm, (const uint8_t* samples, int count, int rate),
      { Module.page.sound.play(HEAPU8.subarray(samples, samples + count), rate); });
EM_JS(void, page_stop_pcm, (), { Module.page.sound.stop(); });
// A wait for input (page_wait.js): over when `ms` have passed or at the first input.
EM_ASYNC_JS(void, page_wait_for_input, (double ms), { await Module.page.waitForInput(ms); });
EM_JS(void, page_input_arrived, (), { Module.page.inputArrived(); });
EM_ASYNC_JS(void, page_wait_for_resume, (), { await Module.page.waitForResume(); });
EM_JS(void, page_screenshot, (), { Module.page.screenshot(); });
EM_JS(void, page_ask_for_text, (bool asking), { Module.page.askForText(asking); });

// The wall clock: local time of day and date, as DOS keeps them.
EM_JS(double, page_local_seconds, (int* year, int* month, int* day), {
  const now = new Date();
  HEAP32[year >> 2] = now.getFullYear();
  HEAP32[month >> 2] = now.getMonth() + 1;
  HEAP32[day >> 2] = now.getDate();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
         now.getMilliseconds() / 1000;
});

// Every wait hands the browser its turn (Asyncify unwinds the program's stack and
// takes it up again from a timer): events are taken in and the page is drawn meanwhile.
void Yield(double seconds) {
  emscripten_sleep(static_cast<unsigned>(std::lround(std::max(0.0, seconds) * 1000)));
}


}  // namespace

WebHost* WebHost::page_ = nullptr;

WebHost::WebHost(const PageOptions& options) : start_(emscripten_get_now()) {
  int year = 0, month = 0, day = 0;
  const double local = page_local_seconds(&year, &month, &day);
  startTimeOfDay_ = local;
  startDate_ = Date{year, month, day};
  if (options.startTimeOfDay >= 0) {
    startTimeOfDay_ = options.startTimeOfDay;
    startDate_ = options.startDate;
  }
  emscripten_set_keydown_callback(kScreen, this, true, &WebHost::OnKeyDown);
  emscripten_set_blur_callback(kScreen, this, true, &WebHost::OnBlur);
  page_ = this;
  LoadOptions();
}

WebHost::~WebHost() {
  emscripten_html5_remove_all_event_listeners();
  page_ = nullptr;
}

double WebHost::RealNow() const {
  return (emscripten_get_now() - start_) / 1000.0;
}

double WebHost::Now() {
  return pause_.Now(RealNow());
}

// --- Input ------------------------------------------------------------------------

int WebHost::OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  auto& host = *static_cast<WebHost*>(self);
  if (host.TakePageKey(*e)) return EM_TRUE;
  const BrowserKey k{e->code, e->key, e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0,
                     e->metaKey != 0};
  auto stroke = KeyForBrowserKey(k);
  if (!stroke) return EM_FALSE;  // not ours: the browser keeps its meaning
  if (host.Paused()) {
    // The game's keys are the overlay's or nobody's while it holds the game.
    if (auto key = OverlayKeyFor(k)) host.Apply(host.overlay_.Press(*key));
    return EM_TRUE;
  }
  stroke->repeat = e->repeat != 0;
  host.PushKey(*stroke);
  return EM_TRUE;  // the key is the game's: no scrolling, no focus change, no search
}

// The page's own keys act at once, whatever the program is doing.
bool WebHost::TakePageKey(const EmscriptenKeyboardEvent& e) {
  const BrowserKey k{e.code, e.key, e.shiftKey != 0, e.ctrlKey != 0, e.altKey != 0, e.metaKey != 0};
  const PageKey action = PageKeyFor(k);
  if (action == PageKey::kNone) return false;
  if (e.repeat) return true;
  switch (action) {
    case PageKey::kFullScreen: page_toggle_full_screen(); break;
    case PageKey::kPause: Apply(overlay_.Press(window::OverlayKey::Pause)); break;
    case PageKey::kOptions: Apply(overlay_.Press(window::OverlayKey::Options)); break;
    case PageKey::kScreenshot: page_screenshot(); break;
    case PageKey::kNone: break;
  }
  return true;
}

// A key pressed while paused is not the game's: it would act the moment the pause ends.
void WebHost::PushKey(const KeyStroke& stroke) {
  if (Paused()) return;
  HostEvent event;
  event.type = HostEvent::Type::Key;
  event.key = stroke;
  events_.Push(event);
  InputArrived();
}

void WebHost::OnKey(int character, int scan, bool repeat) {
  if (!page_) return;
  const KeyStroke stroke{static_cast<uint8_t>(character), static_cast<uint8_t>(scan), repeat};
  if (!page_->Paused()) {
    page_->PushKey(stroke);
  } else if (auto key = OverlayKeyFor(stroke)) {
    page_->Apply(page_->overlay_.Press(*key));
  }
}

// The programs' waits end only when the pause does; the page meanwhile has no timer
// running for them, so a paused tab costs nothing.
void WebHost::WaitWhilePaused() {
  while (Paused()) page_wait_for_resume();
}

void WebHost::AskForText(bool asking) {
  page_ask_for_text(asking);
}

// The tab's close asks first while an assignment would end with it (OnCloseRequested).
void WebHost::SetAssignmentRunning(bool running) {
  assignmentRunning_ = running;
}

// The page's pointer events (page_screen.js), already in screen pixels: the browser's
// mouse events give whole CSS pixels only, which miss screen pixels at most scales.
void WebHost::OnPointer(int x, int y, int buttons) {
  if (!page_) return;
  const int pressed = buttons & ~page_->pointerButtons_;
  page_->pointerButtons_ = buttons;
  if (page_->Paused()) {
    page_->OverlayPress(x, y, pressed);
    return;
  }
  page_->MovePointer(x, y);
  page_->events_.Buttons(buttons & 7);
  page_->InputArrived();
}

int WebHost::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  // A button released after the canvas lost focus may never be reported.
  auto& host = *static_cast<WebHost*>(self);
  host.events_.Buttons(0);
  host.InputArrived();
  return EM_FALSE;
}

// Ends the program's wait for input, if it is in one and something came (a pointer
// that did not move, say, is nothing).
void WebHost::InputArrived() {
  if (!events_.Empty()) page_input_arrived();
}

void WebHost::OnAnimationFrame() {
  if (page_) page_->DrawLatest();
}

// Over the border around the picture the pointer is held to its edge.
void WebHost::MovePointer(int x, int y) {
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  events_.PointerAt(x, y);
}

bool WebHost::PollEvent(HostEvent& event) {
  return events_.Take(event);
}

// Each turn the page gives the browser costs the tab about a third of a millisecond of
// processor, whatever the program does meanwhile, and the programs' idle reads ask for
// a few milliseconds hundreds of times a second. So a short idle wait is owed rather
// than taken until a few have gathered (or the program sleeps anyway): the program
// waits as long in all. The wait then ends at the first input, so the platform hands
// over whole waits (to the next clock tick, the end of a blink) and a key is taken
// at once, however long the wait was to be.
void WebHost::Idle(double seconds) {
  WaitWhilePaused();
  owed_ += std::max(0.0, seconds);
  if (owed_ < kIdleBatchSeconds) return;
  const double wait = TakeOwed();
  if (events_.Empty()) page_wait_for_input(wait * 1000);
  WaitWhilePaused();
}

// A pause during the sleep adds nothing to it: the rest of it is slept after the pause.
void WebHost::Sleep(double seconds) {
  const double end = Now() + std::max(0.0, seconds) + TakeOwed();
  constexpr double kNearEnough = 0.001;  // the browser's timers count whole milliseconds
  do {
    Yield(end - Now());
    WaitWhilePaused();
  } while (Now() < end - kNearEnough);
}

double WebHost::TakeOwed() {
  const double owed = owed_;
  owed_ = 0;
  return owed;
}

// --- Screen and text --------------------------------------------------------------

bool WebHost::OpenScreen() {
  // The canvas is the page's: it is always there.
  return true;
}

void WebHost::CloseScreen() {
  page_clear_screen();
  shown_.clear();
  due_ = {};
}

// Each frame the browser shows costs the tab a few milliseconds of processor, whatever
// changed in it; the programs hand over up to a frame per idle read. So the canvas is
// drawn at the browser's animation frames only, from the latest frame: a change undone
// before then (a button pressed and let go at once) costs nothing. The rows come
// straight into the frame kept here, and only they are looked at when it is drawn.
void WebHost::ShowRows(int first, int count, const RowPainter& paint) {
  if (count <= 0) return;
  latest_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  paint(latest_.data() + static_cast<size_t>(first) * kScreenWidth, kScreenWidth, first, count);
  const bool requested = !due_.Empty();
  due_ = Union(due_, {first, count});
  if (!requested) page_request_draw();
}

void WebHost::Present(const uint32_t* pixels) {
  ShowRows(0, kScreenHeight, [pixels](uint32_t* rows, int pitch, int first, int count) {
    for (int y = first; y < first + count; ++y) {
      std::memcpy(rows + static_cast<size_t>(y - first) * pitch,
                  pixels + static_cast<size_t>(y) * kScreenWidth, kScreenWidth * sizeof(uint32_t));
    }
  });
}

// Only the rectangle that changed goes to the canvas: the browser then redraws and
// composites only that much.
void WebHost::DrawLatest() {
  if (due_.Empty()) return;
  const Rect r = ChangedRect(latest_.data(), due_);
  due_ = {};
  if (r.w > 0) ShowRect(latest_.data(), r);
}

void WebHost::ShowRect(const uint32_t* pixels, const Rect& r) {
  rgba_.resize(shown_.size() * 4);
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const size_t i = static_cast<size_t>(y) * kScreenWidth + x;
      const uint32_t p = pixels[i];
      shown_[i] = p;
      rgba_[4 * i] = static_cast<uint8_t>(p >> 16);
      rgba_[4 * i + 1] = static_cast<uint8_t>(p >> 8);
      rgba_[4 * i + 2] = static_cast<uint8_t>(p);
      rgba_[4 * i + 3] = 0xFF;
    }
  }
  page_show_frame(rgba_.data(), r.x, r.y, r.w, r.h);
}

// The smallest rectangle holding every pixel of `rows` that differs from the frame on
// the canvas (all of them after the screen was cleared); empty when none does.
WebHost::Rect WebHost::ChangedRect(const uint32_t* pixels, RowBand rows) {
  constexpr int kW = kScreenWidth, kH = kScreenHeight;
  if (shown_.size() != static_cast<size_t>(kW) * kH) {
    shown_.assign(static_cast<size_t>(kW) * kH, 0);
    return Rect{0, 0, kW, kH};
  }
  auto sameRow = [&](int y) {
    return std::memcmp(pixels + y * kW, shown_.data() + y * kW, kW * sizeof(uint32_t)) == 0;
  };
  int top = rows.first;
  const int end = rows.first + rows.count;
  while (top < end && sameRow(top)) ++top;
  if (top == end) return Rect{};
  int bottom = end - 1;
  while (sameRow(bottom)) --bottom;
  int left = kW, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint32_t* now = pixels + y * kW;
    const uint32_t* was = shown_.data() + y * kW;
    for (int x = 0; x < left; ++x) {
      if (now[x] != was[x]) left = x;
    }
    for (int x = kW - 1; x > right; --x) {
      if (now[x] != was[x]) right = x;
    }
  }
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

void WebHost::WriteText(std::string_view utf8) {
  page_text_line(utf8.data(), static_cast<int>(utf8.size()));
}

// --- Sound ------------------------------------------------------------------------

// The clip's time is kept here, by the same clock as every other wait, whether the page
// may be heard yet or not: until the player's first key or click the browser keeps the
// page silent, and the clips still take their time.
void WebHost::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  if (count == 0 || rate <= 0) return;
  soundUntil_ = std::max(soundUntil_, Now()) + static_cast<double>(count) / rate;
  page_play_pcm(samples, static_cast<int>(count), rate);
}

bool WebHost::WaitPcm(double seconds) {
  const double end = std::min(soundUntil_, Now() + std::max(0.0, seconds));
  while (Now() < end) {
    Yield(end - Now());
    WaitWhilePaused();
  }
  return Now() < soundUntil_;
}

void WebHost::StopPcm() {
  soundUntil_ = Now();
  page_stop_pcm();
}

}  // namespace platform::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void morvant_pointer(int x, int y, int buttons) {
  platform::web::WebHost::OnPointer(x, y, buttons);
}
EMSCRIPTEN_KEEPALIVE void morvant_draw_frame() {
  platform::web::WebHost::OnAnimationFrame();
}
EMSCRIPTEN_KEEPALIVE void morvant_key(int character, int scan, int repeat) {
  platform::web::WebHost::OnKey(character, scan, repeat != 0);
}
}
