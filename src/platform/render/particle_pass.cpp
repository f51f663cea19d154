#include "platform/render/particle_pass.h"

namespace platform::render {
namespace {

// Each instance is one particle; its four corners come from a shared strip. A streak runs back from
// the particle along its stretch, as wide as the particle and turned about its length to face the
// camera; a round particle is a square in the camera's plane. The colour leaves the vertex shader
// premultiplied by its alpha, with an alpha of zero for additive particles, so that one blend
// function serves both kinds; the fragment shader only cuts a soft disc out of the quad.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aPosition;
layout(location = 2) in vec3 aStretch;
layout(location = 3) in float aSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec3 aStyle;  // lit, additive, edge hardness

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uShade;  // what lights a lit particle
uniform vec2 uFog;    // start distance, 1 / (end - start); (0, 0) for none
uniform vec3 uFogColor;

out vec2 vCorner;
out vec4 vColor;
flat out float vHardness;

void main() {
    vec3 centre = aPosition;
    vec3 side = uCameraRight;
    vec3 along = uCameraUp;
    float streak = length(aStretch);
    if (streak > 1e-4) {
        along = aStretch / streak;
        vec3 across = cross(along, uCameraPosition - aPosition);
        if (dot(across, across) > 1e-12) {
            side = normalize(across);
        }
        centre -= aStretch * 0.5;
    }
    vec3 p = centre + side * (aCorner.x * aSize * 0.5) + along * (aCorner.y * (aSize + streak) * 0.5);
    vec3 rgb = aColor.rgb * mix(vec3(1.0), uShade, aStyle.x);
    float fog = clamp((dot(p - uCameraPosition, uCameraForward) - uFog.x) * uFog.y, 0.0, 1.0);
    rgb = aStyle.y > 0.5 ? rgb * (1.0 - fog) : mix(rgb, uFogColor, fog);
    vColor = vec4(rgb * aColor.a, aColor.a * (1.0 - aStyle.y));
    vCorner = aCorner;
    vHardness = aStyle.z;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
flat in float vHardness;

out vec4 fragColor;

void main() {
    fragColor = vColor * clamp((1.0 - dot(vCorner, vCorner)) * vHardness, 0.0, 1.0);
}
)";

constexpr float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

ParticlePass::ParticlePass(std::string& error) {
    program_ = gl::LinkProgram(kParticleVertex, kParticleFragment, error);
    if (!program_) {
        return;
    }
    const GLuint p = program_.get();
    viewProjection_ = glGetUniformLocation(p, "uViewProjection");
    cameraPosition_ = glGetUniformLocation(p, "uCameraPosition");
    cameraForward_ = glGetUniformLocation(p, "uCameraForward");
    cameraRight_ = glGetUniformLocation(p, "uCameraRight");
    cameraUp_ = glGetUniformLocation(p, "uCameraUp");
    shade_ = glGetUniformLocation(p, "uShade");
    fog_ = glGetUniformLocation(p, "uFog");
    fogColor_ = glGetUniformLocation(p, "uFogColor");

    vertexArray_ = gl::MakeVertexArray();
    corners_ = gl::MakeBuffer();
    instances_ = gl::MakeBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, corners_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    const auto perInstance = [](GLuint index, GLint components, size_t offset) {
        gl::VertexAttribute<ParticleInstance>(index, components, GL_FLOAT, GL_FALSE, offset);
        glVertexAttribDivisor(index, 1);
    };
    perInstance(1, 3, offsetof(ParticleInstance, position));
    perInstance(2, 3, offsetof(ParticleInstance, stretch));
    perInstance(3, 1, offsetof(ParticleInstance, size));
    perInstance(4, 4, offsetof(ParticleInstance, color));
    perInstance(5, 3, offsetof(ParticleInstance, style));
    glBindVertexArray(0);
}

void ParticlePass::Upload(const ParticleBatch& batch) {
    count_ = static_cast<GLsizei>(batch.instances.size());
    if (count_ == 0 || !program_) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(ParticleInstance)),
                 batch.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int ParticlePass::Draw(const CameraView& camera, const LightState& light, const Environment& environment) {
    if (count_ == 0 || !program_) {
        return 0;
    }
    glUseProgram(program_.get());
    const Mat4 viewProjection = camera.projection * camera.view;
    const Vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const Vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    // A particle has no one facing: it takes the ambient light and half the sun, as the sides of
    // a small ball would on average.
    const Vec3 shade = environment.ambient + (light.present ? light.color * 0.5f : Vec3(0));
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(cameraPosition_, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(cameraForward_, camera.forward.x, camera.forward.y, camera.forward.z);
    glUniform3f(cameraRight_, right.x, right.y, right.z);
    glUniform3f(cameraUp_, up.x, up.y, up.z);
    glUniform3f(shade_, shade.x, shade.y, shade.z);
    if (environment.fog) {
        glUniform2f(fog_, environment.fogStart, 1.0f / (environment.fogEnd - environment.fogStart));
    } else {
        glUniform2f(fog_, 0.0f, 0.0f);
    }
    glUniform3f(fogColor_, environment.fogColor.x, environment.fogColor.y, environment.fogColor.z);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace platform::render
