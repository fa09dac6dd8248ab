/*
 * Compiles a vertex and a fragment source and links them into a GL program that the object owns
 * until its destructor. Errors surface as exceptions from the constructor, which frees the GL
 * objects made so far. A GL context must be current for every call.
 */
#include "engine/render/shader_program.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace bassline {
namespace {

// The caller must delete the shader it gets. On failure the log is read before the shader is
// deleted.
GLuint Compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // `vs` is a bare handle without an owner, so it must be freed here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The destructor does not run for a constructor that throws.
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// Asks GL at each call; -1 means no active uniform has that name.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::Use() const { glUseProgram(program_); }

}  // namespace bassline
