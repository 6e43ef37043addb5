// OpenGL 3.3 core entry points for the window front end, and its helpers
// (programs, framebuffer targets: gl.cpp).
//
// Mesa's libGL/libOpenGL export every core function, so the prototypes are
// enough; there is no loader of our own. Only files in app/window include this.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2: OpenGL ES 3.0
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

namespace window::gl {

/// The first line of every program's GLSL. The shaders are written once for
/// GLSL 3.30 core; BuildProgram puts the ES 3.00 header with its precisions in
/// place of this line on WebGL2.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
#endif

/// Per-instance data are tables of RGBA32F texels, read in the shaders as
/// `uniform TexelTable t;` and `Texel(t, i)` (BuildProgram defines both). On
/// GL 3.3 a table is a texture buffer; WebGL2 has none, so there it is a 2D
/// texture kTexelRow texels wide, filled row by row.
#ifdef __EMSCRIPTEN__
inline constexpr GLenum kTexelTarget = GL_TEXTURE_2D;
inline constexpr int kTexelRow = 1024;
#else
inline constexpr GLenum kTexelTarget = GL_TEXTURE_BUFFER;
#endif

/// Compiles and links a vertex + fragment program; 0 and `err` filled on failure.
GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc, std::string* err);
/// A framebuffer that draws into textures: RGBA8 colour (or none) and 24-bit
/// depth (with 8 bits of stencil, or without), nearest-filtered. The still
/// layer, the shadow maps and the scaled 3D target are each one.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    /// Makes the textures at this size (nothing to do when they are), and
    /// leaves the framebuffer bound; false when GL calls it incomplete.
    bool Ensure(int width, int height, bool colour, bool stencil);
    void Release();
};

/// Clears one pixel of the bound draw framebuffer (scissor state kept). A
/// browser hands the page a fresh canvas after each frame it shows and clears
/// it lazily, at the first clear or draw call into it (Chromium's WebGL does
/// so); a blit does not count, so a frame that began with one lost it to that
/// clear at its next draw and showed without its 3D scene. Called before a
/// blit into the window, it makes the browser's clear come first; a desktop
/// window pays one scissored pixel.
void TouchTarget();

/// Location of a uniform (-1 when the program lacks it).
inline GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace window::gl
