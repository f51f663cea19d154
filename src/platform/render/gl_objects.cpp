/*
 * Creates and frees GL objects, keeps the process's count of live ones and builds shader programs.
 * A Make function takes one new name from GL and wraps it in its handle, which counts the name and
 * later frees it through the matching Delete function. LinkProgram runs Compile for its two
 * shaders, whose names stay outside the count because they are deleted before it returns.
 */
#include "platform/render/gl_objects.h"

#include <vector>

#include "platform/frame/process_wide.h"

namespace platform::render::gl {
namespace {

struct LiveObjects {
    int count = 0;
};

}  // namespace

int LiveObjectCount() {
    return ProcessWide<LiveObjects>::Get().count;
}

void CountLiveObject(int change) {
    ProcessWide<LiveObjects>::Get().count += change;
}

void DeleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void DeleteVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
void DeleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
void DeleteProgram(GLuint name) {
    glDeleteProgram(name);
}

Buffer MakeBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return Buffer(name);
}
VertexArray MakeVertexArray() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return VertexArray(name);
}
Texture MakeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return Texture(name);
}
Framebuffer MakeFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return Framebuffer(name);
}

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the closing zero. At least one zeroed char is kept, so an
        // empty log (length 0) still reads as a valid empty string.
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped after a vertex failure, so `error` keeps the vertex shader's message.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (fs == 0) {
        // Also reached with `vs` at 0, which GL ignores.
        glDeleteShader(vs);
        return {};
    }
    Program program(glCreateProgram());
    glAttachShader(program.get(), vs);
    glAttachShader(program.get(), fs);
    glLinkProgram(program.get());
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program.get(), length, nullptr, text.data());
        error = std::string("link: ") + text.data();
        // The local `program` frees its name as it leaves scope.
        return {};
    }
    return program;
}

void BindSamplerUnit(const Program& program, const char* name, int unit) {
    // glUniform1i writes to the program in use, so this one has to be made current first, and it
    // stays so.
    glUseProgram(program.get());
    glUniform1i(glGetUniformLocation(program.get(), name), unit);
}

}  // namespace platform::render::gl
