// The desktop backend: a window that shows the 640 x 480 screen scaled by whole numbers,
// the keyboard and the mouse as the programs expect them, and real time.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/display_wait.h"
#include "platform/sdl/sdl_audio.h"

// SDL's own types stay out of this header, so that a program's main and the tests can
// hold a host without SDL's headers.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;
union SDL_Event;

namespace platform::sdl {

class SdlHost final : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  double Now() override;
  double StartTimeOfDay() override { return startTimeOfDay_; }
  Date StartDate() override { return startDate_; }
  bool PollEvent(HostEvent& event) override;
  void Idle(double seconds) override;
  void Sleep(double seconds) override;
  bool OpenScreen() override;
  void CloseScreen() override;
  void Present(const uint32_t* pixels) override;
  void WriteText(std::string_view utf8) override;
  bool HasPointingDevice() override { return true; }
  void PlayPcm(const uint8_t* samples, size_t count, int rate) override {
    audio_.Play(samples, count, rate);
  }
  bool WaitPcm(double seconds) override { return audio_.Wait(seconds); }
  void StopPcm() override { audio_.Stop(); }

  // For tests and measurements: what the window is doing.
  bool FullScreen() const;
  std::string RendererName() const;
  const SdlAudio& audio() const { return audio_; }

 private:
  // Waits up to `seconds` for one event of the display system and takes it in.
  void WaitForEvent(double seconds, bool roundUp);
  bool NextSdlEvent(SDL_Event& e);
  void TakeIn(const SDL_Event& e);
  void OnKeyDown(const SDL_KeyboardEvent& e);
  void OnText(const SDL_TextInputEvent& e);
  void OnWindowEvent(const SDL_WindowEvent& e);
  void MovePointer(int x, int y);
  void SetButtons(int buttons);
  void Queue(const HostEvent& event);

  bool CreateTexture();
  void Redraw();
  void ToggleFullScreen();
  void DestroyWindow();

  std::chrono::steady_clock::time_point start_;
  double startTimeOfDay_ = 0;
  Date startDate_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The last frame shown, kept so that a lost texture can be rebuilt.
  std::vector<uint32_t> frame_;

  DisplayWait wait_;
  SdlAudio audio_;
  std::deque<HostEvent> pending_;
  bool justWaited_ = false;  // SDL's queue is as fresh as a poll would make it
  int pointerX_ = -1, pointerY_ = -1;
  int buttons_ = 0;
  // A text-input event follows the key press that typed it and inherits its repeat flag
  // and modifiers.
  bool lastKeyRepeat_ = false;
  uint16_t lastKeyMod_ = 0;
};

}  // namespace platform::sdl
