// Presenter: puts the drawn frame on the screen, all of it or only the boxes
// that changed.
//
// Where GLX has GLX_MESA_copy_sub_buffer (Mesa's does; reached through SDL's
// window information and SDL_GL_GetProcAddress), every frame is presented by
// copying from the back buffer to the window: the changed boxes only, or the
// whole frame. The back buffer is not swapped away, so it keeps the frame on
// screen, and the next frame need only draw where it differs; only the first
// frame and the first after the window's size changed are swapped (GL takes
// a new size at a swap), and the frame after those is drawn whole. Elsewhere (no
// X11 window, no such extension, the web page) a present is SDL's buffer swap,
// after which the back buffer holds nothing to build on.
#pragma once

#include <SDL.h>

#include <string>

#include "app/window/pixel_region.h"

namespace window {

class Presenter {
public:
    /// Looks for the copy; `why` says what is missing when there is none.
    void Init(SDL_Window* window);
    /// True when the back buffer keeps the frame last presented.
    bool keepsBackBuffer() const { return copy_ != nullptr; }
    /// Why the back buffer is not kept ("" when it is).
    const std::string& why() const { return why_; }
    /// Presents the frame: only `boxes` (GL pixels) when given and the back
    /// buffer is kept, else all of it.
    void Present(SDL_Window* window, int width, int height, const PixelRegion* boxes);
    /// The window's size changed: the next whole frame is swapped, which
    /// makes GL take the new size (a copy would not), and the back buffer
    /// holds nothing after that.
    void Resized() { swapNext_ = true; }
    /// False after a present that swapped.
    bool backBufferKept() const { return copy_ != nullptr && !swapped_; }

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    CopySubBuffer copy_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    std::string why_ = "not set up";
    bool swapNext_ = true, swapped_ = true;
};

}  // namespace window
