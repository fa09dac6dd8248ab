#pragma once
#include <string>

namespace bassline {

// A linked GLSL ES program; compile and link errors throw with the driver's log.
class ShaderProgram {
public:
    ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program_ = 0;
};

}  // namespace bassline
