/*
 * Compiles a vertex and a fragment shader, links them into one GL program and looks up its
 * uniforms by name. Build has to succeed before Use and Location have a program to work on. Each
 * failing step releases what was made before it and leaves the driver's log in the caller's
 * string.
 */
#include "platform/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace Platform {

namespace {
unsigned Compile(GLenum kind, const char* src, std::string& error)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a terminated string when the
        // driver reports length 0.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    if (m_Program)
        glDeleteProgram(m_Program);
}

bool ShaderProgram::Build(const char* vs, const char* fs, std::string& error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, v);
    glAttachShader(m_Program, f);
    glLinkProgram(m_Program);
    // Attached shaders are only marked for deletion and go with the program, so the link failure
    // below need not release them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(m_Program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(m_Program, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(m_Program);
        // Keeps the destructor from deleting the same name again.
        m_Program = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { glUseProgram(m_Program); }

int ShaderProgram::Location(const char* name)
{
    auto it = m_Locations.find(name);
    if (it != m_Locations.end())
        return it->second;
    int loc = glGetUniformLocation(m_Program, name);
    // A result of -1 is kept too, so an absent uniform is asked for only once.
    m_Locations.emplace(name, loc);
    return loc;
}

} // namespace Platform
