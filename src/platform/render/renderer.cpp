#include "platform/render/renderer.h"

#include "platform/render/shader_sources.h"

namespace platform::render {
namespace {

constexpr int kShadowSize = 2048;
constexpr float kNormalOffsetTexels = 1.5f;
constexpr GLuint kColorAttribute = 3;
constexpr GLuint kModelAttribute = 4;  // four columns, 4 to 7

// The shape's vertex array also takes each instance's colour and model matrix, from the instance
// buffer that each draw binds.
GpuShape UploadInstancedShape(const MeshData& data) {
    GpuShape shape = UploadShape(data);
    glBindVertexArray(shape.vertexArray.get());
    for (GLuint a = kColorAttribute; a < kModelAttribute + 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    return shape;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

Renderer::~Renderer() = default;

bool Renderer::MakeLitProgram(LitProgram& lit, bool textured, std::string& error) {
    const std::string header = textured ? "#version 330 core\n#define TEXTURED\n" : "#version 330 core\n";
    lit.program = gl::LinkProgram((header + shaders::kLitVertex).c_str(),
                                  (header + shaders::kLitFragment).c_str(), error);
    if (!lit.program) {
        return false;
    }
    const GLuint p = lit.program.get();
    lit.viewProjection = glGetUniformLocation(p, "uViewProjection");
    lit.shadowMatrix = glGetUniformLocation(p, "uShadowMatrix");
    lit.shadowNormalOffset = glGetUniformLocation(p, "uShadowNormalOffset");
    lit.toLight = glGetUniformLocation(p, "uToLight");
    lit.lightColor = glGetUniformLocation(p, "uLightColor");
    lit.shadowStrength = glGetUniformLocation(p, "uShadowStrength");
    lit.ambient = glGetUniformLocation(p, "uAmbient");
    lit.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    lit.cameraForward = glGetUniformLocation(p, "uCameraForward");
    lit.fog = glGetUniformLocation(p, "uFog");
    lit.fogColor = glGetUniformLocation(p, "uFogColor");
    if (textured) {
        gl::BindSamplerUnit(lit.program, "uTexture", 0);
    }
    gl::BindSamplerUnit(lit.program, "uShadowMap", 1);
    return true;
}

bool Renderer::Init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (the context offers " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    if (!MakeLitProgram(plain_, false, error) || !MakeLitProgram(textured_, true, error)) {
        return false;
    }
    shadow_ = nullptr;
    shadowProgram_ = gl::LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!shadowProgram_) {
        return false;
    }
    shadowViewProjection_ = glGetUniformLocation(shadowProgram_.get(), "uLightViewProjection");
    interface_ = std::make_unique<InterfacePass>(error);
    if (!error.empty()) {
        return false;
    }
    for (int s = 0; s < kShapeCount; ++s) {
        shapes_[static_cast<size_t>(s)] = UploadInstancedShape(ShapeData(static_cast<Shape>(s)));
        shadowShapes_[static_cast<size_t>(s)] = UploadInstancedShape(ShadowShapeData(static_cast<Shape>(s)));
    }
    glBindVertexArray(0);
    // Attributes without an array read these constants: the static batch's model matrix is the identity.
    glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttrib4f(kModelAttribute + c, c == 0, c == 1, c == 2, c == 3);
    }
    instances_ = gl::MakeBuffer();
    staticShadow_ = std::make_unique<ShadowMap>(kShadowSize);
    frameShadow_ = std::make_unique<ShadowMap>(kShadowSize);
    noShadow_ = std::make_unique<ShadowMap>(1);
    textures_ = std::make_unique<TextureCache>();
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

void Renderer::UploadStaticBatch(const StaticBatch& batch) {
    if (batch.version == batchVersion_) {
        return;
    }
    batchVersion_ = batch.version;
    batchParts_.clear();
    for (const StaticBatchPart& part : batch.parts) {
        GpuBatchPart gpu;
        gpu.vertexArray = gl::MakeVertexArray();
        gpu.vertices = gl::MakeBuffer();
        gpu.indices = gl::MakeBuffer();
        gpu.indexCount = static_cast<GLsizei>(part.indices.size());
        gpu.casterIndexCount = static_cast<GLsizei>(part.casterIndexCount);
        gpu.texture = part.texture;
        glBindVertexArray(gpu.vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.vertices.size() * sizeof(BatchVertex)),
                     part.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.indices.size() * sizeof(uint32_t)),
                     part.indices.data(), GL_STATIC_DRAW);
        gl::VertexAttribute<BatchVertex>(0, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, position));
        gl::VertexAttribute<BatchVertex>(1, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, normal));
        gl::VertexAttribute<BatchVertex>(2, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, uv));
        gl::VertexAttribute<BatchVertex>(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                                         offsetof(BatchVertex, color));
        batchParts_.push_back(std::move(gpu));
    }
    glBindVertexArray(0);
}

void Renderer::UploadInstances(const FrameScene& frame) {
    std::vector<Instance> all;
    groupOffsets_.clear();
    for (const InstanceGroup& group : frame.groups) {
        groupOffsets_.push_back(all.size());
        all.insert(all.end(), group.instances.begin(), group.instances.end());
    }
    if (all.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Instance)), all.data(),
                 GL_STREAM_DRAW);
}

void Renderer::DrawGroup(const InstanceGroup& group, size_t firstInstance, bool forShadow) {
    const GpuShape& shape = (forShadow ? shadowShapes_ : shapes_)[static_cast<size_t>(group.shape)];
    glBindVertexArray(shape.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    const size_t base = firstInstance * sizeof(Instance);
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          gl::BufferOffset(base + offsetof(Instance, color)));
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              gl::BufferOffset(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(group.instances.size()));
}

void Renderer::DrawStaticCasters() {
    for (const GpuBatchPart& part : batchParts_) {
        if (part.casterIndexCount > 0) {
            glBindVertexArray(part.vertexArray.get());
            glDrawElements(GL_TRIANGLES, part.casterIndexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowDrawCalls;
        }
    }
}

void Renderer::DrawDynamicCasters(const FrameScene& frame) {
    for (size_t g = 0; g < frame.groups.size(); ++g) {
        if (frame.groups[g].castShadows) {
            DrawGroup(frame.groups[g], groupOffsets_[g], true);
            ++stats_.shadowDrawCalls;
        }
    }
}

void Renderer::UpdateShadows(const FrameScene& frame, const StaticBatch& batch) {
    const LightState& light = frame.light;
    const bool shadows = light.present && light.shadows && light.shadowStrength > 0;
    const bool staticCasters = shadows && !batch.casterBounds.empty();
    const bool movingCasters = shadows && !frame.dynamicCasterBounds.empty();
    shadow_ = nullptr;
    if (!staticCasters && !movingCasters) {
        return;
    }
    glUseProgram(shadowProgram_.get());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    if (staticCasters) {
        // The static map covers all the static geometry, where shadows can fall, and is drawn again
        // only when that geometry or the light has changed.
        if (batch.version != staticShadowVersion_ || light.direction != staticShadowDirection_) {
            staticShadowVersion_ = batch.version;
            staticShadowDirection_ = light.direction;
            const Mat4& viewProjection = staticShadow_->Fit(light.direction, batch.bounds);
            glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
            staticShadow_->BeginDrawing();
            DrawStaticCasters();
        }
        shadow_ = staticShadow_.get();
    }
    if (movingCasters) {
        if (staticCasters) {
            // The frame's map keeps the static depths between frames; only where last frame's moving
            // casters were drawn are they copied back, unless the static map itself has changed.
            const bool fresh =
                frameShadowVersion_ == staticShadowVersion_ && frameShadowDirection_ == light.direction;
            frameShadow_->CopyFrom(*staticShadow_, fresh ? movingCastersDrawn_ : staticShadow_->whole());
            frameShadowVersion_ = staticShadowVersion_;
            frameShadowDirection_ = light.direction;
            movingCastersDrawn_ = frameShadow_->Cover(frame.dynamicCasterBounds);
        } else {
            frameShadowVersion_ = 0;
            frameShadow_->Fit(light.direction, frame.dynamicCasterBounds);
            frameShadow_->BeginDrawing();
        }
        glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &frameShadow_->viewProjection()[0][0]);
        DrawDynamicCasters(frame);
        shadow_ = frameShadow_.get();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::SetLitUniforms(const LitProgram& lit, const FrameScene& frame, const CameraView& camera) {
    glUseProgram(lit.program.get());
    const Mat4 viewProjection = camera.projection * camera.view;
    const LightState& light = frame.light;
    const Environment& env = frame.environment;
    const Mat4 none(0);  // shadow coordinates of zero always compare as lit
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE,
                       shadow_ != nullptr ? &shadow_->textureMatrix()[0][0] : &none[0][0]);
    glUniform1f(lit.shadowNormalOffset,
                shadow_ != nullptr ? shadow_->texelSize() * kNormalOffsetTexels : 0.0f);
    const Vec3 toLight = -light.direction;
    const Vec3 lightColor = light.present ? light.color : Vec3(0);
    glUniform3f(lit.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(lit.lightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform1f(lit.shadowStrength, shadow_ != nullptr ? light.shadowStrength : 0.0f);
    glUniform3f(lit.ambient, env.ambient.x, env.ambient.y, env.ambient.z);
    glUniform3f(lit.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(lit.cameraForward, camera.forward.x, camera.forward.y, camera.forward.z);
    if (env.fog) {
        glUniform2f(lit.fog, env.fogStart, 1.0f / (env.fogEnd - env.fogStart));
    } else {
        glUniform2f(lit.fog, 0.0f, 0.0f);
    }
    glUniform3f(lit.fogColor, env.fogColor.x, env.fogColor.y, env.fogColor.z);
}

void Renderer::UseLitFor(const std::string& texture) {
    if (texture.empty()) {
        glUseProgram(plain_.program.get());
    } else {
        glUseProgram(textured_.program.get());
        glBindTexture(GL_TEXTURE_2D, textures_->ForFile(texture));
    }
}

void Renderer::DrawCamera(const FrameScene& frame, const CameraView& camera, int width, int height) {
    const GLint x = static_cast<GLint>(camera.pixelRect.x);
    const GLint y = static_cast<GLint>(camera.pixelRect.y);
    const GLsizei w = std::min(static_cast<GLsizei>(camera.pixelRect.z + 0.5f), width - x);
    const GLsizei h = std::min(static_cast<GLsizei>(camera.pixelRect.w + 0.5f), height - y);
    glViewport(x, y, w, h);
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        const Color& c = camera.background;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(camera.clearFlags == CameraClearFlags::SolidColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                                                  : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    SetLitUniforms(textured_, frame, camera);
    SetLitUniforms(plain_, frame, camera);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_ != nullptr ? shadow_->texture() : noShadow_->texture());
    glActiveTexture(GL_TEXTURE0);

    // The moving pieces first: what they cover of the static geometry behind them is not shaded.
    for (size_t g = 0; g < frame.groups.size(); ++g) {
        const InstanceGroup& group = frame.groups[g];
        UseLitFor(group.texture);
        DrawGroup(group, groupOffsets_[g], false);
        ++stats_.drawCalls;
        stats_.triangles += shapes_[static_cast<size_t>(group.shape)].indexCount / 3 *
                            static_cast<int>(group.instances.size());
    }
    for (const GpuBatchPart& part : batchParts_) {
        UseLitFor(part.texture);
        glBindVertexArray(part.vertexArray.get());
        glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += part.indexCount / 3;
    }
    glBindVertexArray(0);
}

void Renderer::Render(const FrameScene& frame, const StaticBatch& batch, const DrawList2D& interface,
                      GLuint framebuffer, int width, int height) {
    stats_ = {};
    UploadStaticBatch(batch);
    UploadInstances(frame);
    UpdateShadows(frame, batch);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Without a camera that clears the whole screen first, the frame starts black.
    const bool coveredByFirst = !frame.cameras.empty() &&
                                frame.cameras.front().clearFlags == CameraClearFlags::SolidColor &&
                                frame.cameras.front().pixelRect == Vec4(0, 0, width, height);
    if (!coveredByFirst) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView& camera : frame.cameras) {
        if (!camera.overInterface) {
            DrawCamera(frame, camera, width, height);
        }
    }
    stats_.drawCalls += interface_->Draw(interface, *textures_, width, height);
    for (const CameraView& camera : frame.cameras) {
        if (camera.overInterface) {
            DrawCamera(frame, camera, width, height);
        }
    }
    textures_->EndFrame();
}

}  // namespace platform::render
