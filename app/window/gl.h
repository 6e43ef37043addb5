// OpenGL 3.3 core entry points for the window front end.
//
// Mesa's libGL/libOpenGL export every core function, so the prototypes are
// enough; there is no loader of our own. Only files in app/window include this.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace window::gl {

/// Compiles and links a vertex + fragment program; 0 and `err` filled on failure.
GLuint BuildProgram(const char* name, const char* vertexSrc, const char* fragmentSrc, std::string* err);
/// Location of a uniform (-1 when the program lacks it).
inline GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace window::gl
