/*
 * Builds shader programs and describes vertex layouts: LinkProgram compiles both stages through
 * Compile and links them, and a compile or link failure becomes an exception carrying GL's log.
 */
#include "app/render/GlProgram.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, const char* name) {
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, name), f = Compile(GL_FRAGMENT_SHADER, fragment, name);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them once the program that
    // holds them is gone.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
    }
    return program;
}

// The stride is the sum of all sizes, so it has to be known before the first attribute is set.
// Sizes {2, 2, 4, 1} make 9 floats: a stride of 36 bytes with offsets 0, 8, 16 and 32. The vertex
// array and the buffer stay bound on return.
void LayoutFloats(GLuint vao, GLuint vbo, std::initializer_list<int> sizes) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int s : sizes) stride += s;
    int offset = 0, location = 0;
    for (int s : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, s, GL_FLOAT, GL_FALSE, stride * 4,
                              reinterpret_cast<const void*>(static_cast<intptr_t>(offset * 4)));
        offset += s;
    }
}
