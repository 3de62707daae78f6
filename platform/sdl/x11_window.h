// What the host asks of the X server itself, where SDL has no call for it. Elsewhere
// (Wayland, KMS/DRM) these do nothing, or answer what the display system does anyway.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Full screen is a request to the window manager; on a bare X server nobody answers it,
// and the host fills the screen with the window itself. False only where we can tell
// that nothing manages the window.
bool HasWindowManager(SDL_Window* window);

// Whatever of the window the server shows before our next frame (the new part of a
// window being enlarged) is black, like the border around the picture, not white or
// left-over.
void PaintBackgroundBlack(SDL_Window* window);

// The window moved, sized and raised in one request, not waited for: the server's
// answer comes as window events, and the frame for the new size with them. (SDL's own
// calls wait for the server after each of the three.) False where this is not X11.
bool PlaceWindow(SDL_Window* window, int x, int y, int width, int height);

// Full screen asked of the window manager (or given up) the way EWMH says, and not
// waited for: SDL's call polls the server every 10 ms until the window manager has
// acted, and the frame it then draws may come before the window has its new size.
// False where this is not X11.
bool AskForFullScreen(SDL_Window* window, bool on);

}  // namespace platform::sdl
