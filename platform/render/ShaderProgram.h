#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once. Needs a current
// GL context; owned by the render system and deleted before the context goes.
#include <string>
#include <unordered_map>

namespace Platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with `error` holding the compiler's or linker's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    // -1 for a uniform the program does not use.
    int Location(const char* name);
    unsigned id() const { return m_Program; }

private:
    unsigned m_Program = 0;
    std::unordered_map<std::string, int> m_Locations;
};

} // namespace Platform
