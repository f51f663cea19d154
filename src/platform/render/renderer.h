#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/frame_scene.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_objects.h"
#include "platform/render/interface_cover.h"
#include "platform/render/interface_pass.h"
#include "platform/render/particle_batch.h"
#include "platform/render/particle_pass.h"
#include "platform/render/shadow_map.h"
#include "platform/render/sky_pass.h"
#include "platform/render/texture_cache.h"

namespace platform::render {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
    int coarseRenderers = 0;  // skinned renderers that drew a coarse version of their mesh
    int particles = 0;
    int interfaceQuads = 0;  // sent to GL, the clear parts of large pictures left out
    int occluderQuads = 0;   // where the interface's opaque quads keep the world from being shaded
    // With pass timing on (Renderer::SetPassTiming), the milliseconds of each pass, GL finishing each
    // before the next starts: uploads and the shadow map, the opaque geometry of every camera, the
    // sky, the particles, and the interface's quads.
    double shadowMs = 0;
    double opaqueMs = 0;
    double skyMs = 0;
    double particleMs = 0;
    double interfaceMs = 0;
};

// Draws frames with OpenGL 3.3: the moving pieces' batch and the static batch (for each texture, one
// draw of the triangles the sun does not reach and one, looking the shadow map up, of the rest, each
// leaving out the clusters that the camera cannot see), then the interface, with the cameras that
// draw into its elements among its quads. Each camera draws the parts on the layers of its culling
// mask. Shadows come from one map per frame: the static geometry's depths, drawn only when it or the
// light changes, copied back each frame where the moving casters were drawn last frame, and
// overdrawn with those whose shadows can fall in a view. Each camera that sees the default layer
// draws the frame's particles last, in one call.
class Renderer {
  public:
    // Needs a current GL 3.3 core context; none with the reason in `error`.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();

    // Draws into `framebuffer` (0: the window) of the given pixel size.
    void Render(const FrameScene& frame, const MeshBatch& staticBatch, const ParticleBatch& particles,
                const DrawList2D& interface, GLuint framebuffer, int width, int height);
    const RenderStats& stats() const { return stats_; }
    // Times each pass into the stats, making GL finish its work between passes (which costs the
    // overlap of the processor's and the rasteriser's work): for measuring, never for play.
    void SetPassTiming(bool on) { passTiming_ = on; }

  private:
    Renderer() = default;
    bool Init(std::string& error);

    struct GpuBatchPart {
        gl::VertexArray vertexArray;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei indexCount = 0;
        GLsizei firstCasterIndex = 0;
        GLsizei casterIndexCount = 0;
        GLsizei firstSunlitIndex = 0;
        std::string texture;
        int layer = 0;
        bool flatShaded = false;
        std::vector<BatchCluster> clusters;
    };
    struct GpuBatch {
        std::vector<GpuBatchPart> parts;
        uint64_t version = 0;  // of the batch last uploaded
    };
    struct LitProgram {
        gl::Program program;
        GLint viewProjection, shadowMatrix, shadowNormalOffset, toLight, lightColor, shadowStrength, ambient,
            ambientGround, cameraPosition, cameraForward, fog, fogColor, viewClip;
    };
    static void Upload(GpuBatch& gpu, const MeshBatch& batch, GLenum usage);
    void UpdateShadows(const FrameScene& frame, const MeshBatch& staticBatch);
    void DrawCasters(const GpuBatch& gpu);
    // Draws the moving casters whose shadows can fall where a camera that looks the map up sees,
    // down to `lowestGround`.
    void DrawMovingCasters(const FrameScene& frame, float lowestGround);
    // Draws the clusters of the parts on layers of the mask that the frustum sees, looking the
    // shadow map up where the sun reaches if `shadowed`.
    void Draw(const GpuBatch& gpu, const Frustum& frustum, uint32_t cullingMask, bool shadowed);
    // Draws runs `firstRun` up to `endRun` of the seen clusters of a part (`seen_`), run by run, in
    // one call with the lit program that fits.
    void DrawRuns(const GpuBatchPart& part, size_t firstRun, size_t endRun, bool shadowed);
    // Draws one camera's view; only the pixels within `shown` (the rest is hidden by the interface),
    // and, under the interface `under` (none: not under it), none where its opaque pictures will lie
    // nor beyond its round view.
    void DrawCamera(const FrameScene& frame, const CameraView& camera, int width, int height,
                    const PixelArea& shown, const DrawList2D* under);
    static bool MakeLitProgram(LitProgram& lit, bool textured, bool shadowed, bool flat, std::string& error);
    // `viewClip`: the four clip planes of the lit programs.
    void SetLitUniforms(const LitProgram& lit, const FrameScene& frame, const CameraView& camera,
                        const ShadowMap* shadow, const std::array<Vec4, 4>& viewClip);
    // Paints the sky over the viewport, before anything else is drawn on it, within `viewClip` where
    // the clip planes are on.
    void DrawSky(const FrameScene& frame, const CameraView& camera, const std::array<Vec4, 4>& viewClip);

    // The lit programs, each in the slot of its kind.
    static size_t LitSlot(bool textured, bool shadowed, bool flat) {
        return (textured ? 4 : 0) + (shadowed ? 2 : 0) + (flat ? 1 : 0);
    }
    std::array<LitProgram, 8> lit_;
    gl::Program shadowProgram_;
    GLint shadowViewProjection_ = -1;
    GpuBatch static_;
    GpuBatch moving_;
    std::unique_ptr<ShadowMap> staticShadow_;
    std::unique_ptr<ShadowMap> frameShadow_;
    const ShadowMap* shadow_ = nullptr;  // the map this frame samples, or none
    uint64_t staticShadowVersion_ = 0;
    Vec3 staticShadowDirection_{0};
    uint64_t frameShadowVersion_ = 0;  // the static map that the frame's map was last copied from
    Vec3 frameShadowDirection_{0};
    std::vector<TexelRect> movingCastersDrawn_;  // one rectangle per moving caster
    std::unique_ptr<ShadowMap> noShadow_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<InterfacePass> interface_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<SkyPass> sky_;
    // With pass timing on, waits for GL and adds the time since the last lap to `pass`.
    void Lap(double& pass);

    // Kept between draws: which clusters of a part are seen, and the stretches of indices to draw.
    std::vector<char> seen_;
    std::vector<Frustum> shadowViews_;
    std::vector<GLsizei> drawCounts_;
    std::vector<const void*> drawOffsets_;

    RenderStats stats_;
    bool passTiming_ = false;
    std::chrono::steady_clock::time_point lapStart_;
};

}  // namespace platform::render
