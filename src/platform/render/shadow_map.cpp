#include "platform/render/shadow_map.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::render {

ShadowMap::ShadowMap(int size) : size_(size), depth_(gl::MakeTexture()), framebuffer_(gl::MakeFramebuffer()) {
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    // 16 bits keep millimetres over a stage's depth range, at half the memory traffic of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glClear(GL_DEPTH_BUFFER_BIT);  // an unused map reads as lit everywhere
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const Mat4& ShadowMap::Fit(const Vec3& lightDirection, const Bounds& bounds) {
    const Vec3 up = std::abs(lightDirection.y) > 0.99f ? axis::Forward : axis::Up;
    const Vec3 centre = (bounds.min + bounds.max) * 0.5f;
    const Mat4 view =
        glm::mat4_cast(glm::conjugate(LookRotation(lightDirection, up))) * glm::translate(Mat4{1}, -centre);
    Bounds light;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                          (i & 4) ? bounds.max.z : bounds.min.z};
        light.Add(Vec3(view * Vec4(corner, 1)));
    }
    // A square covers the bounds, so texels are square; a margin keeps the edges off the border.
    const float half = std::max(light.max.x - light.min.x, light.max.y - light.min.y) * 0.5f + 0.5f;
    const Vec2 middle = (Vec2(light.min) + Vec2(light.max)) * 0.5f;
    // Depths reach as far toward the light again as the square is wide, so that moving casters drawn
    // over a static map still cast where they rise above the static geometry (on flat ground, the
    // static depths alone span nothing).
    const Mat4 projection = glm::orthoLH_NO(middle.x - half, middle.x + half, middle.y - half,
                                            middle.y + half, light.min.z - 2 * half, light.max.z + 1.0f);
    viewProjection_ = projection * view;
    const Mat4 toTexture = glm::translate(Mat4{1}, Vec3(0.5f)) * glm::scale(Mat4{1}, Vec3(0.5f));
    textureMatrix_ = toTexture * viewProjection_;
    texelSize_ = 2 * half / static_cast<float>(size_);
    return viewProjection_;
}

void ShadowMap::CopyFrom(const ShadowMap& other, const std::vector<TexelRect>& regions) {
    viewProjection_ = other.viewProjection_;
    textureMatrix_ = other.textureMatrix_;
    texelSize_ = other.texelSize_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.get());
    for (const TexelRect& r : regions) {
        if (!r.empty()) {
            glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        }
    }
    BindForCasters();
}

TexelRect ShadowMap::Cover(const Bounds& bounds) const {
    Vec2 low{1e30f};
    Vec2 high{-1e30f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                          (i & 4) ? bounds.max.z : bounds.min.z};
        const Vec4 clip = viewProjection_ * Vec4(corner, 1);
        const Vec2 texel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(size_);
        low = glm::min(low, texel);
        high = glm::max(high, texel);
    }
    // A margin of two texels takes in the rasteriser's rounding at the edges.
    const auto clamp = [&](float v) { return std::clamp(static_cast<int>(v), 0, size_); };
    return {clamp(low.x - 2), clamp(low.y - 2), clamp(high.x + 3), clamp(high.y + 3)};
}

void ShadowMap::BeginDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glClear(GL_DEPTH_BUFFER_BIT);
    BindForCasters();
}

void ShadowMap::BindForCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glViewport(0, 0, size_, size_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, size_ - 2, size_ - 2);
}

void ShadowMap::EndDrawing() const {
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform::render
