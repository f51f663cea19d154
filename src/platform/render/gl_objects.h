#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <utility>

// Owning handles of GL objects and the shader program helper. Every function here needs the
// renderer's GL context to be current.
namespace platform::render::gl {

// How many GL names the handles below hold in the whole process, every context together: a figure
// for soaks, which must see it flat once every stage has been drawn.
int LiveObjectCount();
// Counts a name a handle took (+1) or freed (-1).
void CountLiveObject(int change);

// A GL name freed by `Delete` when the handle goes; movable, not copyable.
template <void (*Delete)(GLuint)>
class Handle {
  public:
    Handle() = default;
    explicit Handle(GLuint name) : name_(name) {
        if (name_ != 0) {
            CountLiveObject(+1);
        }
    }
    ~Handle() { Reset(); }
    Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void Reset() {
        if (name_ != 0) {
            Delete(name_);
            CountLiveObject(-1);
            name_ = 0;
        }
    }

  private:
    GLuint name_ = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteProgram(GLuint name);

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using Texture = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Program = Handle<DeleteProgram>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();

// Compiles and links a vertex and a fragment shader; none with the compiler's message in `error`.
Program LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// Sets the sampler uniforms of a program to fixed texture units once.
void BindSamplerUnit(const Program& program, const char* name, int unit);

// A byte offset into the bound buffer, as GL's pointer arguments take it.
inline void* BufferOffset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Enables attribute `index` of the bound vertex array, read from the bound buffer of V records.
template <class V>
void VertexAttribute(GLuint index, GLint components, GLenum type, GLboolean normalised, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, type, normalised, sizeof(V), BufferOffset(offset));
}

}  // namespace platform::render::gl
