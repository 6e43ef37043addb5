// Screenshots: glReadPixels rows come bottom-up; the PNG wants them top-down.
// The pixels are read as RGBA, the one format WebGL always allows for the
// canvas (GL_RGB fails there and leaves the buffer as it was), then packed to RGB.
#include "app/window/screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "app/window/gl.h"

namespace window {

std::vector<unsigned char> ReadFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    std::vector<unsigned char> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> flipped(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* from = &rgba[(h - 1 - y) * w * 4];
        unsigned char* to = &flipped[y * w * 3];
        for (size_t x = 0; x < w; ++x, from += 4, to += 3) to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
    return flipped;
}

bool WriteFramebufferPng(const std::string& path, int width, int height, std::string* err) {
    if (width <= 0 || height <= 0) {
        if (err) *err = "empty framebuffer";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 3;
    const std::vector<unsigned char> flipped = ReadFramebuffer(width, height);
    // Cleared so that the message cannot quote a stale error from an earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(stride))) {
        if (err) *err = std::string("cannot write ") + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace window
