// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_host.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/lamp_look.h"
#include "platform/video.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"MORVANT";
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kIconResource = 1;  // morvant.rc

void RegisterWindowClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = procedure;
  c.hInstance = ::GetModuleHandleW(nullptr);
  c.hIcon = ::LoadIconW(c.hInstance, MAKEINTRESOURCEW(kIconResource));
  c.hIconSm = c.hIcon;
  c.hCursor = nullptr;  // the programs draw their own pointer
  c.hbrBackground = nullptr;
  c.lpszClassName = kWindowClass;
  registered = ::RegisterClassExW(&c) != 0;
}

HostEvent EventOf(HostEvent::Type type, KeyStroke key = {}) {
  HostEvent event;
  event.type = type;
  event.key = key;
  return event;
}

bool Down(int virtualKey) {
  return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

// A console's close, a logoff or a shutdown cannot be answered: the game is told to end,
// as QUIT ends it, and this handler's thread waits meanwhile, since Windows ends the
// process as soon as it returns.
std::atomic<HANDLE> consoleEnding{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event) {
  const HANDLE ending = consoleEnding.load();
  if (!ending) return FALSE;
  ::SetEvent(ending);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    constexpr DWORD kWindowsWaitsMs = 5000;  // before it ends the process anyway
    ::Sleep(kWindowsWaitsMs);
  }
  return TRUE;
}

}  // namespace

Win32Host::Win32Host(const window::DesktopOptions& options, bool shown, std::optional<GetPadState> pads)
    : options_(options), shown_(shown), ending_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)), pads_(pads) {
  sound_.SetGain(window::SoundGain(options_));
  SetSignalShapes(options_.signalShapes);
  consoleEnding = ending_;
  if (::GetConsoleWindow()) ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  ::QueryPerformanceFrequency(&frequency_);
  ::QueryPerformanceCounter(&start_);
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  startTimeOfDay_ = local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
  startDate_ = Date{local.wYear, local.wMonth, local.wDay};
}

Win32Host::~Win32Host() {
  CloseScreen();
  if (::GetConsoleWindow()) ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  consoleEnding = nullptr;
  if (ending_) ::CloseHandle(ending_);
}

// The game's time leaves out every moment the host held it.
double Win32Host::Now() {
  return pause_.Now(RealNow());
}

// --- The window --------------------------------------------------------------------

bool Win32Host::OpenScreen() {
  if (window_) return true;
  RegisterWindowClass(&Win32Host::WindowProcedure);
  ReloadOptions();
  SIZE frame{};
  const window::WindowPlace place = OpeningPlace(frame);
  window_ = ::CreateWindowExW(0, kWindowClass, L"MORVANT", kWindowStyle, place.x, place.y,
                              place.width + frame.cx, place.height + frame.cy, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  if (!window_) return false;
  picture_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kBlack);
  layerOn_ = false;
  quit_ = false;
  events_.ForgetPointer();
  RECT client;
  ::GetClientRect(window_, &client);
  Resized(client.right, client.bottom);
  NoteWindowPlace();
  if (keepOptions_ && options_.fullScreen) ToggleFullScreen();
  if (options_.controller) pads_.Start();
  if (shown_) {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    ::SetForegroundWindow(window_);
  }
  return true;
}

void Win32Host::CloseScreen() {
  if (!window_) return;
  RememberWindow();
  pads_.Stop();
  flash_.Stop();
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ::DestroyWindow(window_);
  window_ = nullptr;
}

LRESULT CALLBACK Win32Host::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<Win32Host*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host && host->window_ == window) return host->Handle(message, w, l);
  return ::DefWindowProcW(window, message, w, l);
}

LRESULT Win32Host::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    // The close box and Alt+F4 ask first while an assignment runs.
    case WM_CLOSE:
      Apply(overlay_.CloseRequested(assignmentRunning_));
      return 0;
    // Nobody is there to answer a question when the session ends.
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (w) EndNow();
      return 0;
    case WM_SIZE:
      if (w == SIZE_MINIMIZED) {
        events_.Buttons(0);
        Apply(overlay_.FocusLost());
        return 0;
      }
      Resized(LOWORD(l), HIWORD(l));
      NoteWindowPlace();
      return 0;
    case WM_MOVE:
      NoteWindowPlace();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(w) == WA_INACTIVE) {
        events_.Buttons(0);  // a release after the focus went may never be told
        Apply(overlay_.FocusLost());
      } else if (!HIWORD(w)) {
        Apply(overlay_.FocusGained());
      }
      return 0;
    case WM_ACTIVATEAPP:
      if (!w) Apply(overlay_.FocusLost());
      return 0;
    case WM_DEVICECHANGE:
      pads_.DevicesChanged();
      return TRUE;
    case WM_GETMINMAXINFO: {
      RECT frame{0, 0, window::kMinimumWidth, window::kMinimumHeight};
      ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every pixel is drawn by WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = ::BeginPaint(window_, &paint);
      const RECT& r = paint.rcPaint;
      Draw(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
      ::EndPaint(window_, &paint);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        // Over the picture only the programs' own pointer shows, but the held game draws
        // none: the overlay is worked with the system's.
        ::SetCursor(overlay_.HoldsGame() ? ::LoadCursorW(nullptr, IDC_ARROW) : nullptr);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(w, l)) return 0;
      // Alt with another key is the program's, never the system menu's; Alt+F4 closes.
      if (message == WM_SYSKEYDOWN && w != VK_F4) return 0;
      break;
    case WM_SYSKEYUP:
      if (w == VK_MENU || w == VK_F10) return 0;  // no system menu for Alt or F10 alone
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (overlay_.HoldsGame()) return 0;
      if (auto stroke = KeyForCharacter(static_cast<wchar_t>(w), Down(VK_CONTROL), Down(VK_MENU))) {
        stroke->repeat = (l & (1 << 30)) != 0;
        events_.Push(EventOf(HostEvent::Type::Key, *stroke));
      }
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      const int buttons = ((w & MK_LBUTTON) ? 1 : 0) | ((w & MK_RBUTTON) ? 2 : 0) | ((w & MK_MBUTTON) ? 4 : 0);
      if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        if (OnOverlayClick(l, message == WM_LBUTTONDOWN ? 1 : 2)) return 0;
      }
      // A button held while the pointer leaves the window is let go where it is seen.
      if (buttons) {
        ::SetCapture(window_);
      } else if (::GetCapture() == window_) {
        ::ReleaseCapture();
      }
      Pointer(l, buttons);
      return 0;
    }
    case WM_KILLFOCUS:
      events_.Buttons(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, w, l);
}

// True when the key was the program's or the window's own.
bool Win32Host::Key(WPARAM w, LPARAM l) {
  PcKey k;
  k.scan = static_cast<uint8_t>((l >> 16) & 0xFF);
  k.extended = (l & (1 << 24)) != 0;
  k.shift = Down(VK_SHIFT);
  k.ctrl = Down(VK_CONTROL);
  k.alt = Down(VK_MENU);
  k.numLock = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
  const bool repeat = (l & (1 << 30)) != 0;
  if (IsFullScreenToggle(k)) {
    if (!repeat) ToggleFullScreen();
    return true;
  }
  if (w == VK_F4 && k.alt) return false;  // the system's close, asked about in WM_CLOSE
  if (OnHostKey(static_cast<unsigned>(w), repeat)) return true;
  auto stroke = KeyForPcKey(k);
  if (!stroke) return false;
  stroke->repeat = repeat;
  events_.Push(EventOf(HostEvent::Type::Key, *stroke));
  return true;
}

void Win32Host::Pointer(LPARAM l, int buttons) {
  int px = 0, py = 0;
  window::WindowToPicture(fit_.dest, GET_X_LPARAM(l), GET_Y_LPARAM(l), px, py);
  events_.PointerAt(std::clamp(px, 0, kScreenWidth - 1), std::clamp(py, 0, kScreenHeight - 1));
  events_.Buttons(buttons);
}

// Full screen is a borderless window over the whole monitor, so that switching costs no
// change of display mode and the picture keeps being drawn as it is.
void Win32Host::ToggleFullScreen() {
  // Said first: the window's new size is not one the player chose, nor is its old size
  // when it comes back.
  fullScreen_ = !fullScreen_;
  options_.fullScreen = fullScreen_;
  if (fullScreen_) {
    windowed_.length = sizeof windowed_;
    ::GetWindowPlacement(window_, &windowed_);
    windowedStyle_ = ::GetWindowLongPtrW(window_, GWL_STYLE);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& m = monitor.rcMonitor;
    ::SetWindowLongPtrW(window_, GWL_STYLE, (windowedStyle_ & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    ::SetWindowPos(window_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                   SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    ::SetWindowLongPtrW(window_, GWL_STYLE, windowedStyle_);
    ::SetWindowPlacement(window_, &windowed_);
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
  }
}

// A new size: the picture's new place, the border black, the whole picture scaled anew.
void Win32Host::Resized(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, kBlack);
  fit_ = window::FitPicture(width, height, options_.scaling);
  const window::PictureRect& d = fit_.dest;
  const int multiple = fit_.intermediate ? fit_.intermediate
                       : fit_.smooth     ? 1
                                         : window::SharpScale::kNearest;
  if (!sharp_.PreparedFor(multiple, d.w, d.h)) sharp_.Prepare(kScreenWidth, kScreenHeight, multiple, d.w, d.h);
  ScaleRows(0, d.h);
  ::InvalidateRect(window_, nullptr, FALSE);
}

// The same size scaled anew, for another scaling.
void Win32Host::Refit() {
  const int width = width_, height = height_;
  width_ = height_ = 0;
  Resized(width, height);
}

// Rows [top, bottom) of the fitted picture, into the window's pixels.
void Win32Host::ScaleRows(int top, int bottom) {
  const window::PictureRect& d = fit_.dest;
  if (picture_.empty() || d.w <= 0 || bottom <= top) return;
  sharp_.Scale(shownPicture().data(), kScreenWidth, top, bottom,
               pixels_.data() + static_cast<size_t>(d.y + top) * width_ + d.x, width_);
}

void Win32Host::Draw(HDC dc, int x, int y, int w, int h) {
  if (pixels_.empty() || w <= 0 || h <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // Only the rows [y, y + h) are handed over, as a bitmap of their own: the source then
  // spans the bitmap's whole height, so where Windows puts a top-down bitmap's origin
  // cannot move the rows.
  y = std::max(0, y);
  h = std::min(h, height_ - y);
  if (h <= 0) return;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -h;  // top row first, as the pixels are kept
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), x, 0, 0,
                      static_cast<UINT>(h), pixels_.data() + static_cast<size_t>(y) * width_,
                      &info, DIB_RGB_COLORS);
}

void Win32Host::ShowRows(int first, int count, const RowPainter& paint) {
  if (!window_ || count <= 0) return;
  paint(picture_.data() + static_cast<size_t>(first) * kScreenWidth, kScreenWidth, first, count);
  if (layerOn_) Compose(first, count);
  int top = 0, bottom = 0;
  sharp_.RowsReached(first, count, top, bottom);
  ScaleRows(top, bottom);
  DrawPicture(top, bottom);
}

// Rows [top, bottom) of the fitted picture, from the window's pixels to the window.
void Win32Host::DrawPicture(int top, int bottom) {
  if (!window_ || bottom <= top) return;
  const window::PictureRect& d = fit_.dest;
  const HDC dc = ::GetDC(window_);
  Draw(dc, d.x, d.y + top, d.w, bottom - top);
  ::ReleaseDC(window_, dc);
}

void Win32Host::Present(const uint32_t* pixels) {
  ShowRows(0, kScreenHeight, [pixels](uint32_t* rows, int pitch, int first, int count) {
    for (int y = first; y < first + count; ++y) {
      std::memcpy(rows + static_cast<size_t>(y - first) * pitch,
                  pixels + static_cast<size_t>(y) * kScreenWidth, kScreenWidth * sizeof(uint32_t));
    }
  });
}

void Win32Host::WriteText(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

bool Win32Host::HasPointingDevice() {
  return ::GetSystemMetrics(SM_MOUSEPRESENT) != 0;
}

// --- Events and waits --------------------------------------------------------------

void Win32Host::Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      events_.Push(EventOf(HostEvent::Type::Quit));
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool Win32Host::PollEvent(HostEvent& event) {
  Pump();
  HoldWhileShown();
  EndFlashIfDue();
  return events_.Take(event);
}

// Waits are in whole milliseconds, rounded up: an idle read only has to end soon after
// its time or at once when a message comes. A negative time: until a message comes. The
// screenshot's flash and a connected pad cut it short.
void Win32Host::Wait(double seconds) {
  if (seconds == 0) return;
  double limit = seconds < 0 ? -1 : seconds;
  auto atMost = [&limit](double s) {
    if (s >= 0) limit = limit < 0 ? s : std::min(limit, s);
  };
  if (const double flash = UntilFlashEnds(); flash >= 0) atMost(flash + 0.001);
  if (const int pad = pads_.LongestWaitMs(); pad > 0) atMost(pad / 1000.0);
  const DWORD ms = limit < 0 ? INFINITE : static_cast<DWORD>(std::ceil(limit * 1000.0));
  const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &ending_, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woke == WAIT_OBJECT_0) EndNow();
  Pump();
  ReadPads();
  EndFlashIfDue();
  HoldWhileShown();
}

void Win32Host::Idle(double seconds) {
  Pump();
  HoldWhileShown();
  if (events_.Empty() && seconds > 0) Wait(seconds);
}

// A sleep lets its time pass, the window answered meanwhile; what comes stays pending.
// It never overruns its deadline: the last fraction of a millisecond is left out, as
// no wait of Windows is shorter. It ends when the game has been told to end.
void Win32Host::Sleep(double seconds) {
  const double deadline = Now() + seconds;
  for (double left = seconds; left >= 0.001 && !quit_; left = deadline - Now()) {
    Wait(std::floor(left * 1000.0) / 1000.0);
  }
}

// --- Sound -------------------------------------------------------------------------

void Win32Host::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  const bool wasSilent = sound_.silent();
  sound_.Play(samples, count, rate);
  if (sound_.silent() && !wasSilent) std::fprintf(stderr, "No sound: no waveOut device could be opened\n");
}

bool Win32Host::WaitPcm(double seconds) {
  return sound_.Wait(seconds);
}

void Win32Host::StopPcm() {
  sound_.Stop();
}

}  // namespace platform::win32
