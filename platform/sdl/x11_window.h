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

}  // namespace platform::sdl
