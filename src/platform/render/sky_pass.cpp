#include "platform/render/sky_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/shader_sources.h"

namespace platform::render {
namespace {

constexpr uint32_t kColumns = 16;
constexpr uint32_t kRows = 12;
constexpr int kSunSides = 16;
constexpr float kSunRadius = 0.025f;  // the sun's disc, in radians seen from the camera
constexpr float kGlow = 0.3f;         // the glow's brightness next to the sun, times the sun's colour
constexpr float kGlowTightness = 40;  // how fast the glow fades away from the sun
// How far below the horizon the glow fades out (the sine of the angle): beneath lies the ground, so
// the cells there are left to the clear's horizon colour instead of being drawn and hidden.
constexpr float kGlowBelowHorizon = 0.02f;
// Colours closer than this to the horizon's are the horizon's once written to 8 bits.
constexpr float kSameColour = 0.5f / 255.0f;

// The sky's colour looking along the unit direction `d`.
Vec3 SkyColour(const Vec3& d, const Environment& env, const Vec3& toSun, const Vec3& sunColour) {
    const Vec3 gradient = glm::mix(env.horizon, env.sky, std::sqrt(std::max(d.y, 0.0f)));
    const float aboveGround = std::clamp(1 + d.y / kGlowBelowHorizon, 0.0f, 1.0f);
    return gradient +
           sunColour * (kGlow * aboveGround) * std::pow(std::max(glm::dot(d, toSun), 0.0f), kGlowTightness);
}

bool IsHorizon(const Vec3& colour, const Environment& env) {
    const Vec3 difference = glm::abs(colour - env.horizon);
    return std::max({difference.x, difference.y, difference.z}) < kSameColour;
}

}  // namespace

SkyPass::SkyPass(std::string& error) {
    program_ = gl::LinkProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!program_) {
        return;
    }
    viewClip_ = glGetUniformLocation(program_.get(), "uViewClip");
    vertexArray_ = gl::MakeVertexArray();
    vertexBuffer_ = gl::MakeBuffer();
    indexBuffer_ = gl::MakeBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
    gl::VertexAttribute<SkyVertex>(0, 2, GL_FLOAT, GL_FALSE, offsetof(SkyVertex, position));
    gl::VertexAttribute<SkyVertex>(1, 3, GL_FLOAT, GL_FALSE, offsetof(SkyVertex, color));
    glBindVertexArray(0);
}

int SkyPass::Draw(const CameraView& camera, const Environment& env, const LightState& light,
                  const std::array<Vec4, 4>& viewClip) {
    // The view's rows are the camera's axes in the world; the projection's diagonal holds the inverse
    // half-angle tangents: the basis takes a point of the viewport to the direction through it.
    const glm::mat3 axes = glm::transpose(glm::mat3(camera.view));
    const glm::mat3 basis(axes[0] / camera.projection[0][0], axes[1] / camera.projection[1][1], axes[2]);
    const Vec3 toSun = -light.direction;
    const Vec3 sunColour = light.present ? light.color : Vec3(0);

    vertices_.clear();
    indices_.clear();
    for (uint32_t row = 0; row <= kRows; ++row) {
        for (uint32_t column = 0; column <= kColumns; ++column) {
            const Vec2 p(-1 + 2.0f * static_cast<float>(column) / kColumns,
                         -1 + 2.0f * static_cast<float>(row) / kRows);
            const Vec3 d = glm::normalize(basis * Vec3(p, 1));
            vertices_.push_back({p, SkyColour(d, env, toSun, sunColour)});
        }
    }
    for (uint32_t row = 0; row < kRows; ++row) {
        for (uint32_t column = 0; column < kColumns; ++column) {
            const uint32_t a = row * (kColumns + 1) + column;
            const uint32_t b = a + kColumns + 1;
            const std::array<uint32_t, 4> corners{a, a + 1, b, b + 1};
            const bool plain = std::all_of(corners.begin(), corners.end(),
                                           [&](uint32_t v) { return IsHorizon(vertices_[v].color, env); });
            if (!plain) {
                indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
    }
    // The sun's disc: a fan round where its direction meets the screen, when it is in front.
    const auto gridVertices = static_cast<GLint>(vertices_.size());
    const Vec3 inView = glm::transpose(basis) * toSun;  // right, up, forward, each scaled
    const Vec3 scales(glm::dot(basis[0], basis[0]), glm::dot(basis[1], basis[1]), 1);
    const Vec3 local = inView / scales;  // the sun's direction as x (right), y (up) and forward parts
    const bool sunInFront = light.present && local.z > 0;
    if (sunInFront) {
        const Vec2 centre(local.x / local.z, local.y / local.z);
        const Vec2 radius(kSunRadius / glm::length(basis[0]), kSunRadius / glm::length(basis[1]));
        const Vec3 disc = env.horizon + sunColour;
        vertices_.push_back({centre, disc});
        for (int k = 0; k <= kSunSides; ++k) {
            const float angle = glm::two_pi<float>() * static_cast<float>(k) / kSunSides;
            vertices_.push_back({centre + radius * Vec2(std::cos(angle), std::sin(angle)), disc});
        }
    }
    if (indices_.empty() && !sunInFront) {
        return 0;
    }
    glUseProgram(program_.get());
    glUniform4fv(viewClip_, 4, &viewClip[0][0]);
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SkyVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    int draws = 0;
    if (!indices_.empty()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    if (sunInFront) {
        glDrawArrays(GL_TRIANGLE_FAN, gridVertices, kSunSides + 2);
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

}  // namespace platform::render
