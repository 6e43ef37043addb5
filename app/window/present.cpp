// Presenter: the whole frame or its changed boxes onto the screen (see present.h).
#include "app/window/present.h"

#include <cstring>

#ifndef __EMSCRIPTEN__
#include <SDL_syswm.h>
#endif


namespace window {

// copy_ is cleared first, so each early return leaves Present on its swap path, with why_ holding
// the reason.
void Presenter::Init(SDL_Window* window) {
    copy_ = nullptr;
#if defined(__EMSCRIPTEN__) || !defined(SDL_VIDEO_DRIVER_X11)
    (void)window;
    why_ = "no GLX here";
#else
    // SDL reads the version from the struct to learn its layout, so it must be filled in before
    // the query.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why_ = "the window is not an X11 window";
        return;
    }
    using QueryExtensions = const char* (*)(Display*, int);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const char* extensions = query ? query(info.info.x11.display, DefaultScreen(info.info.x11.display)) : nullptr;
    // a whole word of the list: no other extension's name holds this one
    const char* found = nullptr;
    // A null list ends the loop at once. A hit inside a longer name, followed by '_' for instance,
    // is passed over and the search resumes one character on.
    for (const char* at = extensions; at && (at = std::strstr(at, "GLX_MESA_copy_sub_buffer")); at += 1) {
        const char after = at[std::strlen("GLX_MESA_copy_sub_buffer")];
        if ((at == extensions || at[-1] == ' ') && (after == ' ' || after == '\0')) {
            found = at;
            break;
        }
    }
    if (!found) {
        why_ = "GLX has no GLX_MESA_copy_sub_buffer";
        return;
    }
    // The extension list is checked before this because GLX may return a non-null address even for
    // a function it does not support.
    copy_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!copy_) {
        why_ = "glXCopySubBufferMESA is not to be had";
        return;
    }
    display_ = info.info.x11.display;
    drawable_ = info.info.x11.window;
    why_.clear();
#endif
}

// A pending swap waits for a whole frame: if boxes are given meanwhile, they are copied and
// swapNext_ stays set.
void Presenter::Present(SDL_Window* window, int width, int height, const PixelRegion* boxes) {
    if (!copy_ || (swapNext_ && !boxes)) {
        SDL_GL_SwapWindow(window);
        swapNext_ = false, swapped_ = true;
        return;
    }
    swapped_ = false;
    // GLX's rectangles have their origin bottom left, as GL's pixels do.
    if (!boxes) {
        copy_(display_, drawable_, 0, 0, width, height);
        return;
    }
    // Boxes are half-open, so x0 = 10 and x1 = 30 copy 20 columns. An empty region copies nothing.
    for (const PixelRect& r : boxes->rects) copy_(display_, drawable_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

}  // namespace window
