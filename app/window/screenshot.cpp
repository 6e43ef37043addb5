// Screenshots: glReadPixels rows come bottom-up; the PNG wants them top-down.
#include "app/window/screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "app/window/gl.h"

namespace window {

// Copies the framebuffer into memory as tightly packed RGB rows and, through WriteFramebufferPng,
// on to a PNG file. An empty size yields no pixels here and an error there.
std::vector<unsigned char> ReadFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(stride * static_cast<size_t>(height));
    // Rows are packed without padding: at GL's default alignment of 4, a row 5 pixels wide would
    // take 16 bytes, not 15, and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * stride], &pixels[static_cast<size_t>(height - 1 - y) * stride],
                    stride);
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
