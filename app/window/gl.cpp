// The window's GL helpers (see gl.h).
//
// Sections: programs (compile, link, the GLSL header of this GL) ·
// framebuffer targets.
#include "app/window/gl.h"

#include <string>

namespace window {

// ============================================================ programs

namespace {

// Whether a shader compiled (a program linked); its log into `err` when not.
bool Built(GLuint object, bool program, const std::string& what, std::string* err) {
    // Starting at 0 means a query that writes nothing counts as a failed build.
    GLint ok = 0;
    if (program) glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    // The zeroed buffer and the size passed one short keep the log terminated; a longer log is cut
    // off.
    char log[2048] = {0};
    if (program) glGetProgramInfoLog(object, sizeof log - 1, nullptr, log);
    else glGetShaderInfoLog(object, sizeof log - 1, nullptr, log);
    if (err) *err = what + log;
    return false;
}

// On success the caller owns the shader and must delete it; on failure it is already deleted here
// and 0 comes back.
GLuint Compile(const char* name, GLenum type, const char* src, std::string* err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    if (!Built(s, false, std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: ",
               err)) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GLSL 3.30 core as GLSL ES 3.00 on WebGL2: the version line swapped, with
// default precisions (ES has none for floats in fragment shaders).
std::string ForThisGl(const char* src) {
    std::string s(src);
    static const std::string kCore = "#version 330 core";
    // Matches only at position 0, so a source that starts with anything else, even a blank line,
    // passes through unchanged and gets neither TexelTable nor Texel.
    if (s.rfind(kCore, 0) != 0) return s;
#ifdef __EMSCRIPTEN__
    // The macros follow the version line because GLSL wants #version first. Texel turns a flat
    // index into column and row: with rows of 1024, index 2500 reads column 452 of row 2. It
    // expands `i` twice, so the argument should have no side effects.
    s.replace(0, kCore.size(), std::string(gl::kGlslVersion) +
                                   "\nprecision highp float;\nprecision highp int;\n"
                                   "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                                   "#define TexelTable highp sampler2D\n"
                                   "#define Texel(t, i) texelFetch(t, ivec2((i) % " +
                                   std::to_string(gl::kTexelRow) + ", (i) / " + std::to_string(gl::kTexelRow) +
                                   "), 0)");
#else
    s.replace(0, kCore.size(), kCore + "\n#define TexelTable samplerBuffer\n#define Texel(t, i) texelFetch(t, i)");
#endif
    return s;
}

}  // namespace

GLuint gl::BuildProgram(const char* name, const char* vsSrc, const char* fsSrc, std::string* err) {
    const std::string vs = ForThisGl(vsSrc), fs = ForThisGl(fsSrc);
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs.c_str(), err);
    if (!v) return 0;
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs.c_str(), err);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only flags it; GL frees it once the program goes, so the program
    // is the one object left to own.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!Built(p, true, std::string(name) + " program: ", err)) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// ============================================================ framebuffer targets

bool gl::Target::Ensure(int w, int h, bool colour, bool stencil) {
    // Only the size is compared: `colour` and `stencil` have no effect while it stays the same, so
    // changing them takes a Release first.
    if (fbo && w == width && h == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return true;
    }
    // The names are made once and kept across resizes, which only respecify the storage. Without
    // colour, `color` stays 0, and the steps below test that rather than the argument.
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        if (colour) glGenTextures(1, &color);
        glGenTextures(1, &depth);
    }
    width = w, height = h;
    // Allocates without data, so the contents are undefined until drawn or cleared. The default
    // minifying filter expects mipmaps, which these textures lack.
    auto image = [&](GLuint tex, GLint format, GLenum layout, GLenum type) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    if (color) image(color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    if (stencil) image(depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    else image(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (color) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
        // With no colour image, drawing and reading must be switched off, or GL 3.3 may report the
        // framebuffer incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depth, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void gl::TouchTarget() {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    // Saved first because the box is overwritten even when the test was off.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

// `fbo` marks whether anything exists, so a second call does nothing, and the reset lets Ensure
// start afresh.
void gl::Target::Release() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    for (GLuint t : {color, depth})
        if (t) glDeleteTextures(1, &t);
    *this = {};
}

}  // namespace window
