// Multisample: the layer's multisampled twin, its resolve, the drawn copy
// (see multisample.h).
#include "app/window/multisample.h"

#include <algorithm>

namespace window {

namespace {

// A triangle that covers the screen; uv 0..1 across it.
const char* kCopyVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is written as 1 whatever the texture holds, so the copied picture is opaque.
const char* kCopyFs = R"(#version 330 core
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace

// The vertex array stays without attributes: the copy's corners come from gl_VertexID, but a core
// profile still refuses to draw with none bound.
bool Multisample::Init(std::string* err) {
    program_ = gl::BuildProgram("copy", kCopyVs, kCopyFs, err);
    if (!program_) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

// Zeroing the names makes a second call harmless. The stored size may stay, since Layer tests fbo_
// before comparing it and so builds anew.
void Multisample::Shutdown() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    for (GLuint rb : {colour_, depth_})
        if (rb) glDeleteRenderbuffers(1, &rb);
    program_ = vao_ = fbo_ = colour_ = depth_ = 0;
}

int Multisample::TargetSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return std::max(0, samples);
}

GLuint Multisample::Layer(int width, int height, int samples) {
    // The size compared is the one asked for, not the one granted: with a limit of 4, a request
    // for 8 stores 8 in samples_, allocates 4, and still matches here next time. This path binds
    // nothing, whereas a rebuild leaves fbo_ bound.
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return fbo_;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    width_ = width, height_ = height, samples_ = samples;
    const int n = std::min(samples, static_cast<int>(most));
    // Both buffers take the same clamped count n, because attachments with differing sample counts
    // make the framebuffer incomplete.
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // fbo_ keeps its name after a failure, so the zeroed size is what makes the next call try
        // again instead of returning the incomplete framebuffer.
        width_ = height_ = samples_ = 0;
        return 0;
    }
    return fbo_;
}

// Source and destination rectangles are equal because a multisampled blit cannot scale, and depth
// may only be blitted with GL_NEAREST. Afterwards the read and draw bindings differ.
void Multisample::Resolve(GLuint fbo, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
}

void Multisample::Copy(GLuint texture, int width, int height, bool linear) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform1i(gl::Uniform(program_, "uPicture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A sampler object left on unit 0 would override the filters set on the texture below.
    glBindSampler(0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), so the viewport cuts one triangle to
    // the full picture with no diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace window
