// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_host.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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

}  // namespace

Win32Host::Win32Host(const window::DesktopOptions& options) : scaling_(options.scaling) {
  ::QueryPerformanceFrequency(&frequency_);
  ::QueryPerformanceCounter(&start_);
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  startTimeOfDay_ = local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
  startDate_ = Date{local.wYear, local.wMonth, local.wDay};
}

Win32Host::~Win32Host() {
  CloseScreen();
}

double Win32Host::Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

// --- The window --------------------------------------------------------------------

bool Win32Host::OpenScreen() {
  if (window_) return true;
  RegisterWindowClass(&Win32Host::WindowProcedure);
  RECT work{0, 0, 1024, 768};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int w = 0, h = 0;
  window::StartWindowSize(work.right - work.left, work.bottom - work.top, w, h);
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, w, h};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  window_ = ::CreateWindowExW(0, kWindowClass, L"MORVANT", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  if (!window_) return false;
  picture_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kBlack);
  events_.ForgetPointer();
  RECT client;
  ::GetClientRect(window_, &client);
  Resized(client.right, client.bottom);
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
  ::SetForegroundWindow(window_);
  return true;
}

void Win32Host::CloseScreen() {
  if (!window_) return;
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
    case WM_CLOSE:
      events_.Push(EventOf(HostEvent::Type::Quit));
      return 0;
    case WM_SIZE:
      if (w != SIZE_MINIMIZED) Resized(LOWORD(l), HIWORD(l));
      return 0;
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
        ::SetCursor(nullptr);  // over the picture only the programs' own pointer shows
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
      events_.Buttons(0);  // a release after the focus went may never be told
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
  if (!fullScreen_) {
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
  fullScreen_ = !fullScreen_;
}

// A new size: the picture's new place, the border black, the whole picture scaled anew.
void Win32Host::Resized(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, kBlack);
  fit_ = window::FitPicture(width, height, scaling_);
  const window::PictureRect& d = fit_.dest;
  const int multiple = fit_.intermediate ? fit_.intermediate
                       : fit_.smooth     ? 1
                                         : window::SharpScale::kNearest;
  if (!sharp_.PreparedFor(multiple, d.w, d.h)) sharp_.Prepare(kScreenWidth, kScreenHeight, multiple, d.w, d.h);
  ScaleRows(0, d.h);
  ::InvalidateRect(window_, nullptr, FALSE);
}

// Rows [top, bottom) of the fitted picture, into the window's pixels.
void Win32Host::ScaleRows(int top, int bottom) {
  const window::PictureRect& d = fit_.dest;
  if (picture_.empty() || d.w <= 0 || bottom <= top) return;
  sharp_.Scale(picture_.data(), kScreenWidth, top, bottom,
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
  int top = 0, bottom = 0;
  sharp_.RowsReached(first, count, top, bottom);
  ScaleRows(top, bottom);
  if (bottom <= top) return;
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
  return events_.Take(event);
}

// Waits are in whole milliseconds, rounded up: an idle read only has to end soon after
// its time or at once when a message comes.
void Win32Host::WaitForMessage(double seconds) {
  if (seconds <= 0) return;
  const DWORD ms = static_cast<DWORD>(std::ceil(seconds * 1000.0));
  ::MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  Pump();
}

void Win32Host::Idle(double seconds) {
  Pump();
  if (events_.Empty()) WaitForMessage(seconds);
}

// A sleep lets its time pass, the window answered meanwhile; what comes stays pending.
// It never overruns its deadline: the last fraction of a millisecond is left out, as
// no wait of Windows is shorter.
void Win32Host::Sleep(double seconds) {
  const double deadline = Now() + seconds;
  for (double left = seconds; left >= 0.001; left = deadline - Now()) {
    const DWORD ms = static_cast<DWORD>(std::floor(left * 1000.0));
    ::MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Pump();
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
