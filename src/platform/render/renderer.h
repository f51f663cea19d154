#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl_objects.h"
#include "platform/render/gpu_shape.h"
#include "platform/render/interface_pass.h"
#include "platform/render/shadow_map.h"
#include "platform/render/texture_cache.h"

namespace platform::render {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowDrawCalls = 0;
};

// Draws frames with OpenGL 3.3: the static batch (one draw per texture), the moving pieces
// instanced by shape and texture, then the interface. Shadows come from one map per frame: the
// static geometry's depths, drawn only when it or the light changes, copied each frame and overdrawn
// with the moving casters in coarse shapes.
class Renderer {
  public:
    // Needs a current GL 3.3 core context; none with the reason in `error`.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();

    // Draws into `framebuffer` (0: the window) of the given pixel size.
    void Render(const FrameScene& frame, const StaticBatch& batch, const DrawList2D& interface,
                GLuint framebuffer, int width, int height);
    const RenderStats& stats() const { return stats_; }

  private:
    Renderer() = default;
    bool Init(std::string& error);

    struct GpuBatchPart {
        gl::VertexArray vertexArray;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei indexCount = 0;
        GLsizei casterIndexCount = 0;
        std::string texture;
    };
    struct LitProgram {
        gl::Program program;
        GLint viewProjection, shadowMatrix, shadowNormalOffset, toLight, lightColor, shadowStrength, ambient,
            cameraPosition, cameraForward, fog, fogColor;
    };

    void UploadStaticBatch(const StaticBatch& batch);
    void UploadInstances(const FrameScene& frame);
    void UpdateShadows(const FrameScene& frame, const StaticBatch& batch);
    void DrawStaticCasters();
    void DrawDynamicCasters(const FrameScene& frame);
    void DrawCamera(const FrameScene& frame, const CameraView& camera, int width, int height);
    void DrawGroup(const InstanceGroup& group, size_t firstInstance, bool forShadow);
    static bool MakeLitProgram(LitProgram& lit, bool textured, std::string& error);
    void SetLitUniforms(const LitProgram& lit, const FrameScene& frame, const CameraView& camera);
    void UseLitFor(const std::string& texture);

    LitProgram plain_;
    LitProgram textured_;
    gl::Program shadowProgram_;
    GLint shadowViewProjection_ = -1;
    std::array<GpuShape, kShapeCount> shapes_;
    std::array<GpuShape, kShapeCount> shadowShapes_;
    std::vector<GpuBatchPart> batchParts_;
    uint64_t batchVersion_ = 0;
    gl::Buffer instances_;
    std::vector<size_t> groupOffsets_;
    std::unique_ptr<ShadowMap> staticShadow_;
    std::unique_ptr<ShadowMap> frameShadow_;
    const ShadowMap* shadow_ = nullptr;  // the map this frame samples, or none
    uint64_t staticShadowVersion_ = 0;
    Vec3 staticShadowDirection_{0};
    uint64_t frameShadowVersion_ = 0;  // the static map that the frame's map was last copied from
    Vec3 frameShadowDirection_{0};
    TexelRect movingCastersDrawn_;
    std::unique_ptr<ShadowMap> noShadow_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<InterfacePass> interface_;
    RenderStats stats_;
};

}  // namespace platform::render
