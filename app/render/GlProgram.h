#pragma once

#include <GLES3/gl3.h>

#include <initializer_list>

// A program from the sources of its two shaders; std::runtime_error naming it, with the compiler's or the
// linker's log, when either fails.
GLuint LinkProgram(const char* vertex, const char* fragment, const char* name);

inline GLint UniformAt(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// A vertex array over one buffer whose float attributes follow each other with the given sizes, from
// location 0.
void LayoutFloats(GLuint vao, GLuint vbo, std::initializer_list<int> sizes);
