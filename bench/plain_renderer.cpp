/*
 * Draws the main camera's view of the running scene, after an optional depth pass from the light.
 * One walk over the enabled mesh renderers, plain and skinned, hands each piece's geometry, world
 * matrix and colour to a callback. With shadows on, a frame makes that walk three times, for
 * bounds, depth and lighting; without them it makes only the last. Geometry goes to the GPU when a
 * piece is first drawn and is reused from then on.
 */
#include "plain_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/frame_scene.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"

namespace bench {
namespace {

using namespace platform;
using namespace platform::render;

// The inverse transpose keeps normals perpendicular to their surface when a piece is scaled
// unevenly. vShadow drops w without dividing by it, so uShadowMatrix has to be free of
// perspective.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vShadow = (uShadowMatrix * world).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Full shadow still leaves 15 % of the diffuse light, since mix(1.0, 0.0, 0.85) is 0.15. Capping
// the depth at 1 keeps points beyond the light's far plane from comparing as deeper than an empty
// texel.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0) * mix(1.0, lit, 0.85);
    vec3 color = uColor.rgb * (uAmbient + vec3(diffuse));
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), uColor.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = "#version 330 core\nvoid main() {}\n";

// A name the linked program doesn't use gives -1, which the glUniform calls silently ignore.
GLint At(const gl::Program& p, const char* name) {
    return glGetUniformLocation(p.get(), name);
}

}  // namespace

PlainRenderer::PlainRenderer(std::string& error) {
    lit_ = gl::LinkProgram(kVertex, kFragment, error);
    depth_ = gl::LinkProgram(kDepthVertex, kDepthFragment, error);
    // Unit 1 has to match the texture unit Render binds the shadow map to.
    gl::BindSamplerUnit(lit_, "uShadowMap", 1);
    shadow_ = std::make_unique<ShadowMap>(2048);
}

// The key is the data's address, so the data must stay in place and unchanged: a later edit would
// not be uploaded. References into the map survive later insertions.
const GpuShape& PlainRenderer::Uploaded(const MeshData& data) {
    auto it = shapes_.find(&data);
    if (it == shapes_.end()) {
        it = shapes_.emplace(&data, UploadShape(data)).first;
    }
    return it->second;
}

template <class Draw>
void PlainRenderer::ForEachPiece(Draw draw) {
    for (MeshRenderer* r : Registry<MeshRenderer>::InRunningScene()) {
        if (const Mesh* mesh = r->isActiveAndEnabled() ? r->ResolvedMesh() : nullptr) {
            const Mat4 world = r->transform().localToWorld();
            for (const MeshPiece& piece : mesh->pieces) {
                draw(piece.data(), world * piece.local, r->material.color);
            }
        }
    }
    for (SkinnedMeshRenderer* r : Registry<SkinnedMeshRenderer>::InRunningScene()) {
        if (const Mesh* mesh = r->isActiveAndEnabled() ? r->ResolvedMesh() : nullptr) {
            for (const MeshPiece& piece : mesh->pieces) {
                // A negative part turns into a huge index here and fails the bounds test, so the
                // piece follows the renderer's own transform, as it does when its bone is missing.
                const size_t part = static_cast<size_t>(piece.bodyPart);
                const SceneObject* bone = part < r->bones.size() ? r->bones[part].get() : nullptr;
                const Mat4 base =
                    bone != nullptr ? bone->transform().localToWorld() : r->transform().localToWorld();
                draw(piece.data(), base * piece.local, r->material.color);
            }
        }
    }
}

// Needs a main camera and at least one light in the running scene; only the first light counts.
// The draw count covers both passes, so 5 pieces with shadows make 10 calls.
void PlainRenderer::Render(GLuint framebuffer, int width, int height, bool shadows) {
    drawCalls_ = 0;
    const Camera* camera = Camera::main();
    const Light* light = Registry<Light>::InRunningScene().front();
    const Vec3 direction = light->transform().forward();
    glEnable(GL_DEPTH_TEST);
    // Clearing the depth buffer obeys this mask, so it must be on before glClear.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Without shadows the zero matrix sends every point to depth 0, which a less-or-equal
    // comparison always finds lit.
    Mat4 shadowMatrix(0);
    if (shadows) {
        // This walk draws nothing: the light's view can be fitted only once all the pieces are
        // known.
        Bounds bounds;
        ForEachPiece([&](const MeshData&, const Mat4& model, const Color&) {
            bounds.Add(Vec3(model * Vec4(-0.5f, -0.5f, -0.5f, 1)));
            bounds.Add(Vec3(model * Vec4(0.5f, 0.5f, 0.5f, 1)));
        });
        const Mat4 lightViewProjection = shadow_->Fit(direction, bounds);
        shadowMatrix = shadow_->textureMatrix();
        glUseProgram(depth_.get());
        glUniformMatrix4fv(At(depth_, "uViewProjection"), 1, GL_FALSE, &lightViewProjection[0][0]);
        shadow_->BeginDrawing();
        // Both sides of a surface cast shadows, and the offset pushes the stored depths back so
        // that lit surfaces don't shadow themselves.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        ForEachPiece([&](const MeshData& data, const Mat4& model, const Color&) {
            glUniformMatrix4fv(At(depth_, "uModel"), 1, GL_FALSE, &model[0][0]);
            const GpuShape& shape = Uploaded(data);
            glBindVertexArray(shape.vertexArray.get());
            glDrawElements(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        });
        shadow_->EndDrawing();
        // Left on, the offset would shift the depths of the lit pass too.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const Color& sky = camera->backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glUseProgram(lit_.get());
    const Mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->ViewMatrix();
    const Vec3 eye = camera->transform().position();
    glUniformMatrix4fv(At(lit_, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(At(lit_, "uShadowMatrix"), 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform3f(At(lit_, "uToLight"), -direction.x, -direction.y, -direction.z);
    glUniform3f(At(lit_, "uAmbient"), 0.42f, 0.45f, 0.5f);
    glUniform3f(At(lit_, "uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform3f(At(lit_, "uFogColor"), sky.r, sky.g, sky.b);
    // Fog starts at 40 units and is complete at 140; at 90 it is (90 - 40) / 100, or half.
    glUniform2f(At(lit_, "uFog"), 40, 1.0f / 100);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    // Back on unit 0, a later texture bind elsewhere won't replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    ForEachPiece([&](const MeshData& data, const Mat4& model, const Color& color) {
        glUniformMatrix4fv(At(lit_, "uModel"), 1, GL_FALSE, &model[0][0]);
        glUniform4f(At(lit_, "uColor"), color.r, color.g, color.b, color.a);
        const GpuShape& shape = Uploaded(data);
        glBindVertexArray(shape.vertexArray.get());
        glDrawElements(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    });
    // With no vertex array bound, later buffer set-up can't alter the last shape's.
    glBindVertexArray(0);
}

}  // namespace bench
