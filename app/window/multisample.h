// Multisample: antialiased edges when the renderer draws into a multisampled
// target (the web page's canvas; a desktop window's framebuffer is single-
// sampled and nothing here is used there).
//
// The still layer then has a multisampled twin: the layer is drawn into it
// and resolved into the layer's textures (colour, and depth for the test of
// what moves over it), so its edges are smooth as well. GL ES may not blit
// into a multisampled framebuffer, so the layer (and a scaled 3D picture)
// reaches such a target through Copy, a full-screen quad that samples the
// texture; every sample of a pixel gets the resolved colour.
// Needs a current GL context from Init to Shutdown.
#pragma once

#include <string>

#include "app/window/gl.h"

namespace window {

class Multisample {
public:
    /// Builds the copy program; false with `err`.
    bool Init(std::string* err);
    void Shutdown();

    /// Samples per pixel of the bound draw framebuffer (0: single-sampled).
    static int TargetSamples();

    /// The multisampled framebuffer of `width` × `height` with `samples`
    /// (colour RGBA8, depth 24 + stencil 8), made or resized as needed; 0
    /// when the GL cannot make it.
    GLuint Layer(int width, int height, int samples);
    /// Resolves the multisampled layer into `fbo` (colour and depth).
    void Resolve(GLuint fbo, int width, int height);
    /// Draws `texture` over the bound framebuffer's `width` × `height`
    /// pixels, filtered (`linear`) or texel for pixel. No depth, no blending.
    void Copy(GLuint texture, int width, int height, bool linear);

private:
    GLuint program_ = 0, vao_ = 0;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace window
