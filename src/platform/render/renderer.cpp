#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/interface_cover.h"
#include "platform/render/shader_sources.h"

namespace platform::render {
namespace {

constexpr int kShadowSize = 2048;
constexpr float kNormalOffsetTexels = 1.5f;
// How far along the light a moving caster's shadow is followed at most (a sun at the horizon).
constexpr float kLongestShadowReach = 100.0f;

// Four planes in the clip space of the viewport (x, y, w, h) that keep what lies within the octagon
// round the circle, a pixel wider for rounding: with the square round it, which the scissor keeps,
// they leave out most of the corners between the square and the circle.
std::array<Vec4, 4> OctagonRound(const RoundView& view, GLint x, GLint y, GLsizei w, GLsizei h) {
    const float halfWidth = 0.5f * static_cast<float>(w);
    const float halfHeight = 0.5f * static_cast<float>(h);
    // From the circle's centre to the viewport's, in pixels.
    const Vec2 middle =
        Vec2(static_cast<float>(x) + halfWidth, static_cast<float>(y) + halfHeight) - view.centre;
    std::array<Vec4, 4> planes;
    size_t i = 0;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            // Inside where sx * (px - cx) + sy * (py - cy) <= sqrt(2) * (radius + 1).
            planes[i++] = Vec4(-sx * halfWidth, -sy * halfHeight, 0,
                               std::sqrt(2.0f) * (view.radius + 1) - sx * middle.x - sy * middle.y);
        }
    }
    return planes;
}

// Where index `first` of a part's element buffer lies, as glDrawElements takes it.
const void* IndexOffset(GLsizei first) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t));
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

bool Renderer::MakeLitProgram(LitProgram& lit, bool textured, bool shadowed, bool flat, std::string& error) {
    const std::string header = std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") +
                               (shadowed ? "#define SHADOWED\n" : "") +
                               (flat ? "#define LIGHT flat\n" : "#define LIGHT smooth\n");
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
    lit.ambientGround = glGetUniformLocation(p, "uAmbientGround");
    lit.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    lit.cameraForward = glGetUniformLocation(p, "uCameraForward");
    lit.fog = glGetUniformLocation(p, "uFog");
    lit.fogColor = glGetUniformLocation(p, "uFogColor");
    lit.viewClip = glGetUniformLocation(p, "uViewClip");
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
    for (size_t slot = 0; slot < lit_.size(); ++slot) {
        // The slot's bits, as LitSlot sets them.
        if (!MakeLitProgram(lit_[slot], (slot & 4) != 0, (slot & 2) != 0, (slot & 1) != 0, error)) {
            return false;
        }
    }
    sky_ = std::make_unique<SkyPass>(error);
    if (!error.empty()) {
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
    particles_ = std::make_unique<ParticlePass>(error);
    if (!error.empty()) {
        return false;
    }
    staticShadow_ = std::make_unique<ShadowMap>(kShadowSize);
    frameShadow_ = std::make_unique<ShadowMap>(kShadowSize);
    noShadow_ = std::make_unique<ShadowMap>(1);
    textures_ = std::make_unique<TextureCache>();
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

void Renderer::Upload(GpuBatch& gpu, const MeshBatch& batch, GLenum usage) {
    if (batch.version == gpu.version) {
        return;
    }
    gpu.version = batch.version;
    gpu.parts.resize(batch.parts.size());
    for (size_t p = 0; p < batch.parts.size(); ++p) {
        const BatchPart& part = batch.parts[p];
        GpuBatchPart& slot = gpu.parts[p];
        if (!slot.vertexArray) {
            slot.vertexArray = gl::MakeVertexArray();
            slot.vertices = gl::MakeBuffer();
            slot.indices = gl::MakeBuffer();
            glBindVertexArray(slot.vertexArray.get());
            glBindBuffer(GL_ARRAY_BUFFER, slot.vertices.get());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indices.get());
            gl::VertexAttribute<BatchVertex>(0, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, position));
            gl::VertexAttribute<BatchVertex>(1, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, normal));
            gl::VertexAttribute<BatchVertex>(2, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, uv));
            gl::VertexAttribute<BatchVertex>(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(BatchVertex, color));
        }
        slot.indexCount = static_cast<GLsizei>(part.indices.size());
        slot.firstCasterIndex = static_cast<GLsizei>(part.firstCasterIndex);
        slot.casterIndexCount = static_cast<GLsizei>(part.casterIndexCount);
        slot.firstSunlitIndex = static_cast<GLsizei>(part.firstSunlitIndex);
        slot.texture = part.texture;
        slot.layer = part.layer;
        slot.flatShaded = part.flatShaded;
        slot.clusters = part.clusters;
        glBindVertexArray(slot.vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, slot.vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.vertices.size() * sizeof(BatchVertex)),
                     part.vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.indices.size() * sizeof(uint32_t)),
                     part.indices.data(), usage);
    }
    glBindVertexArray(0);
}

void Renderer::Lap(double& pass) {
    if (!passTiming_) {
        return;
    }
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    pass += std::chrono::duration<double, std::milli>(now - lapStart_).count();
    lapStart_ = now;
}

void Renderer::DrawCasters(const GpuBatch& gpu) {
    for (const GpuBatchPart& part : gpu.parts) {
        if (part.casterIndexCount > 0) {
            glBindVertexArray(part.vertexArray.get());
            glDrawElements(GL_TRIANGLES, part.casterIndexCount, GL_UNSIGNED_INT,
                           IndexOffset(part.firstCasterIndex));
            ++stats_.shadowDrawCalls;
            stats_.shadowTriangles += part.casterIndexCount / 3;
        }
    }
}

void Renderer::DrawMovingCasters(const FrameScene& frame, float lowestGround) {
    // A caster's shadow falls along the light from anywhere on it down to the lowest ground there
    // is; a caster none of whose shadow can lie in a view that looks the map up is left out.
    shadowViews_.clear();
    for (const CameraView& camera : frame.cameras) {
        if ((camera.cullingMask & frame.shadowLayers) != 0) {
            shadowViews_.emplace_back(camera.projection * camera.view);
        }
    }
    const Vec3 along = frame.light.direction;
    const float reach = along.y < 0 ? 1.0f / -along.y : kLongestShadowReach;
    for (const GpuBatchPart& part : moving_.parts) {
        drawCounts_.clear();
        drawOffsets_.clear();
        for (const BatchCluster& cluster : part.clusters) {
            if (cluster.bounds.empty()) {
                continue;
            }
            Bounds shadow = cluster.bounds;
            const float drop = std::max(cluster.bounds.max.y - lowestGround, 0.0f);
            const Vec3 offset = along * std::min(drop * reach, kLongestShadowReach);
            shadow.Add(cluster.bounds.min + offset);
            shadow.Add(cluster.bounds.max + offset);
            const bool seen = std::any_of(shadowViews_.begin(), shadowViews_.end(),
                                          [&](const Frustum& view) { return view.Sees(shadow); });
            // The casters are runs 1 and 2, one after the other.
            for (size_t r = 1; r <= 2 && seen; ++r) {
                const IndexRange& range = cluster.runs[r];
                if (range.count > 0) {
                    drawCounts_.push_back(static_cast<GLsizei>(range.count));
                    drawOffsets_.push_back(IndexOffset(static_cast<GLsizei>(range.first)));
                    stats_.shadowTriangles += static_cast<int>(range.count / 3);
                }
            }
        }
        if (!drawCounts_.empty()) {
            glBindVertexArray(part.vertexArray.get());
            glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(),
                                static_cast<GLsizei>(drawCounts_.size()));
            ++stats_.shadowDrawCalls;
        }
    }
}

void Renderer::UpdateShadows(const FrameScene& frame, const MeshBatch& batch) {
    const LightState& light = frame.light;
    const bool shadows = light.present && light.shadows && light.shadowStrength > 0;
    const bool staticCasters = shadows && !batch.casterBounds.empty();
    const bool movingCasters = shadows && !frame.moving.casterBounds.empty();
    shadow_ = nullptr;
    if (!staticCasters && !movingCasters) {
        return;
    }
    glUseProgram(shadowProgram_.get());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Faces turned away from the light are skipped: a closed shape's near side decides its depth,
    // and the rasteriser has half the triangles to fill.
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    if (staticCasters) {
        // The static map covers the static casters (the ground among them, where shadows fall), not
        // the scenery that only receives light, such as land stretching to the horizon, which would
        // spread its texels thin; it is drawn again only when that geometry or the light has changed.
        if (batch.version != staticShadowVersion_ || light.direction != staticShadowDirection_) {
            staticShadowVersion_ = batch.version;
            staticShadowDirection_ = light.direction;
            const Mat4& viewProjection = staticShadow_->Fit(light.direction, batch.casterBounds);
            glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
            staticShadow_->BeginDrawing();
            DrawCasters(static_);
            staticShadow_->EndDrawing();
        }
        shadow_ = staticShadow_.get();
    }
    if (movingCasters) {
        if (staticCasters) {
            // The frame's map keeps the static depths between frames; only where each of last frame's
            // moving casters was drawn are they copied back, unless the static map itself has changed.
            const bool fresh =
                frameShadowVersion_ == staticShadowVersion_ && frameShadowDirection_ == light.direction;
            if (!fresh) {
                movingCastersDrawn_ = {staticShadow_->whole()};
            }
            frameShadow_->CopyFrom(*staticShadow_, movingCastersDrawn_);
            frameShadowVersion_ = staticShadowVersion_;
            frameShadowDirection_ = light.direction;
            movingCastersDrawn_.clear();
            for (const Bounds& box : frame.movingCasterBoxes) {
                movingCastersDrawn_.push_back(frameShadow_->Cover(box));
            }
        } else {
            frameShadowVersion_ = 0;
            frameShadow_->Fit(light.direction, frame.moving.casterBounds);
            frameShadow_->BeginDrawing();
        }
        glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &frameShadow_->viewProjection()[0][0]);
        DrawMovingCasters(frame, batch.bounds.empty() ? frame.moving.casterBounds.min.y : batch.bounds.min.y);
        frameShadow_->EndDrawing();
        shadow_ = frameShadow_.get();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::SetLitUniforms(const LitProgram& lit, const FrameScene& frame, const CameraView& camera,
                              const ShadowMap* shadow, const std::array<Vec4, 4>& viewClip) {
    glUseProgram(lit.program.get());
    const Mat4 viewProjection = camera.projection * camera.view;
    const LightState& light = frame.light;
    const Environment& env = frame.environment;
    const Mat4 none(0);  // shadow coordinates of zero always compare as lit
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE,
                       shadow != nullptr ? &shadow->textureMatrix()[0][0] : &none[0][0]);
    glUniform1f(lit.shadowNormalOffset, shadow != nullptr ? shadow->texelSize() * kNormalOffsetTexels : 0.0f);
    const Vec3 toLight = -light.direction;
    const Vec3 lightColor = light.present ? light.color : Vec3(0);
    glUniform3f(lit.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(lit.lightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform1f(lit.shadowStrength, shadow != nullptr ? light.shadowStrength : 0.0f);
    glUniform3f(lit.ambient, env.ambient.x, env.ambient.y, env.ambient.z);
    glUniform3f(lit.ambientGround, env.ambientGround.x, env.ambientGround.y, env.ambientGround.z);
    glUniform3f(lit.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(lit.cameraForward, camera.forward.x, camera.forward.y, camera.forward.z);
    if (env.fog) {
        glUniform2f(lit.fog, env.fogStart, 1.0f / (env.fogEnd - env.fogStart));
    } else {
        glUniform2f(lit.fog, 0.0f, 0.0f);
    }
    glUniform3f(lit.fogColor, env.fogColor.x, env.fogColor.y, env.fogColor.z);
    glUniform4fv(lit.viewClip, 4, &viewClip[0][0]);
}

void Renderer::DrawCamera(const FrameScene& frame, const CameraView& camera, int width, int height,
                          const PixelArea& shown, const DrawList2D* under) {
    // A camera drawing into an interface element keeps the whole element as its viewport, even where
    // the element reaches past the screen's edge (a tablet sliding in), so that its picture slides
    // with the element rather than squeezing; the scissor keeps it to the screen.
    const GLint x = static_cast<GLint>(std::lround(camera.pixelRect.x));
    const GLint y = static_cast<GLint>(std::lround(camera.pixelRect.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(camera.pixelRect.z));
    const GLsizei h = static_cast<GLsizei>(std::lround(camera.pixelRect.w));
    const GLint left = std::max(x, 0);
    const GLint bottom = std::max(y, 0);
    const GLsizei visibleWidth = std::min(x + w, width) - left;
    const GLsizei visibleHeight = std::min(y + h, height) - bottom;
    if (visibleWidth <= 0 || visibleHeight <= 0) {
        return;
    }
    glViewport(x, y, w, h);
    // Only a camera on part of the target needs the scissor; without it a clear of the whole target
    // can take the driver's fast path.
    const bool whole = left == 0 && bottom == 0 && visibleWidth == width && visibleHeight == height;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, visibleWidth, visibleHeight);
    }
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        glDepthMask(GL_TRUE);
        // A camera that paints the sky clears to the horizon's colour, which the sky leaves as it is
        // wherever it has no gradient or glow to paint: the driver's clear is cheaper than reading
        // back the last frame's pixels or shading them.
        const Vec3 horizon = frame.environment.horizon;
        const Color& background = camera.background;
        const Color c = camera.clearFlags == CameraClearFlags::Sky ? Color{horizon.x, horizon.y, horizon.z, 1}
                                                                   : background;
        glClearColor(c.r, c.g, c.b, 1);
        const bool colour =
            camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Sky;
        glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    }
    // What the interface hides need not be drawn; the clear above still covers the whole viewport, so
    // the depths left behind are those of an empty view.
    const PixelArea drawn{std::max(left, shown.left), std::max(bottom, shown.bottom),
                          std::min(left + visibleWidth, shown.right),
                          std::min(bottom + visibleHeight, shown.top)};
    if (drawn.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (!whole || drawn != PixelArea{0, 0, width, height}) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(drawn.left, drawn.bottom, drawn.right - drawn.left, drawn.top - drawn.bottom);
    }
    if (under != nullptr && interface_->DrawOccluders(width, height) > 0) {
        ++stats_.drawCalls;
        glViewport(x, y, w, h);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // A camera that sees none of the layers in the shadow map (a figure's in the interface, far from
    // the world) has no shadows to look up.
    const ShadowMap* shadow = (camera.cullingMask & frame.shadowLayers) != 0 ? shadow_ : nullptr;
    const bool round = under != nullptr && under->roundView.has_value();
    const std::array<Vec4, 4> viewClip =
        round ? OctagonRound(*under->roundView, x, y, w, h) : std::array<Vec4, 4>{};
    for (const LitProgram& lit : lit_) {
        SetLitUniforms(lit, frame, camera, shadow, viewClip);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow != nullptr ? shadow->texture() : noShadow_->texture());
    glActiveTexture(GL_TEXTURE0);

    // What the camera sees of the world: the drawn area, in the viewport's device coordinates.
    const auto device = [](int pixel, int origin, int size) {
        return 2.0f * static_cast<float>(pixel - origin) / static_cast<float>(size) - 1.0f;
    };
    const Frustum frustum(camera.projection * camera.view,
                          Vec4(device(drawn.left, x, w), device(drawn.bottom, y, h),
                               device(drawn.right, x, w), device(drawn.top, y, h)));
    const auto clipToRoundView = [](bool on) {
        for (GLenum plane = GL_CLIP_DISTANCE0; plane < GL_CLIP_DISTANCE0 + 4; ++plane) {
            on ? glEnable(plane) : glDisable(plane);
        }
    };
    if (round) {
        clipToRoundView(true);
    }
    // The sky first, beneath the world, which paints over it where it stands: on a wide view, where
    // the sky is large, that costs less than testing each of its pixels against the world's depths
    // afterwards (a view that the world nearly fills costs a little more).
    if (camera.clearFlags == CameraClearFlags::Sky) {
        DrawSky(frame, camera, viewClip);
        Lap(stats_.skyMs);
    }
    // The moving pieces first: what they cover of the static geometry behind them is not shaded.
    Draw(moving_, frustum, camera.cullingMask, shadow != nullptr);
    Draw(static_, frustum, camera.cullingMask, shadow != nullptr);
    if (round) {
        clipToRoundView(false);
    }
    Lap(stats_.opaqueMs);
    // Particles are part of the world's default layer; cameras of figures elsewhere leave them out.
    if ((camera.cullingMask & LayerBit(0)) != 0) {
        stats_.drawCalls += particles_->Draw(camera, frame.light, frame.environment);
        Lap(stats_.particleMs);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawSky(const FrameScene& frame, const CameraView& camera,
                       const std::array<Vec4, 4>& viewClip) {
    // Neither tested against the depths nor leaving any: everything drawn after lies in front.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    stats_.drawCalls += sky_->Draw(camera, frame.environment, frame.light, viewClip);
    glFlush();  // to the rasteriser's threads at once, as each draw of the world (DrawRuns)
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawRuns(const GpuBatchPart& part, size_t firstRun, size_t endRun, bool shadowed) {
    drawCounts_.clear();
    drawOffsets_.clear();
    uint32_t end = 0;  // of the last stretch taken
    for (size_t r = firstRun; r < endRun; ++r) {
        for (size_t c = 0; c < part.clusters.size(); ++c) {
            const IndexRange& range = part.clusters[c].runs[r];
            if (seen_[c] == 0 || range.count == 0) {
                continue;
            }
            // Neighbouring stretches join into one.
            if (!drawCounts_.empty() && range.first == end) {
                drawCounts_.back() += static_cast<GLsizei>(range.count);
            } else {
                drawCounts_.push_back(static_cast<GLsizei>(range.count));
                drawOffsets_.push_back(IndexOffset(static_cast<GLsizei>(range.first)));
            }
            end = range.first + range.count;
            stats_.triangles += static_cast<int>(range.count / 3);
        }
    }
    if (drawCounts_.empty()) {
        return;
    }
    const bool textured = !part.texture.empty();
    glUseProgram(lit_[LitSlot(textured, shadowed, part.flatShaded)].program.get());
    if (textured) {
        glBindTexture(GL_TEXTURE_2D, textures_->ForFile(part.texture));
    }
    glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(),
                        static_cast<GLsizei>(drawCounts_.size()));
    ++stats_.drawCalls;
    // The software rasteriser's threads start on a frame's triangles only once they are flushed,
    // while this thread shades and sorts their corners into tiles: handed over draw by draw, they
    // fill in the pixels of one draw while this thread prepares the next, instead of waiting for the
    // whole frame.
    glFlush();
}

void Renderer::Draw(const GpuBatch& gpu, const Frustum& frustum, uint32_t cullingMask, bool shadowed) {
    for (const GpuBatchPart& part : gpu.parts) {
        if ((cullingMask & LayerBit(part.layer)) == 0) {
            continue;
        }
        seen_.clear();
        for (const BatchCluster& cluster : part.clusters) {
            seen_.push_back(frustum.Sees(cluster.bounds) ? 1 : 0);
        }
        glBindVertexArray(part.vertexArray.get());
        if (!shadowed) {
            DrawRuns(part, 0, 4, false);
            continue;
        }
        // What the sun does not reach first: the sunlit runs hold the ground, best drawn late, so that
        // what stands in front of it hides it before it is shaded.
        DrawRuns(part, 0, 2, false);
        DrawRuns(part, 2, 4, true);
    }
    glBindVertexArray(0);
}

void Renderer::Render(const FrameScene& frame, const MeshBatch& staticBatch, const ParticleBatch& particles,
                      const DrawList2D& interface, GLuint framebuffer, int width, int height) {
    stats_ = {};
    if (passTiming_) {
        glFinish();
        lapStart_ = std::chrono::steady_clock::now();
    }
    stats_.coarseRenderers = frame.coarseRenderers;
    stats_.particles = static_cast<int>(particles.instances.size());
    Upload(static_, staticBatch, GL_STATIC_DRAW);
    Upload(moving_, frame.moving, GL_STREAM_DRAW);
    particles_->Upload(particles);
    UpdateShadows(frame, staticBatch);
    Lap(stats_.shadowMs);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Without a camera that clears the whole screen first, the frame starts black.
    const bool coveredByFirst = !frame.cameras.empty() &&
                                (frame.cameras.front().clearFlags == CameraClearFlags::SolidColor ||
                                 frame.cameras.front().clearFlags == CameraClearFlags::Sky) &&
                                !frame.cameras.front().inInterface && !frame.cameras.front().overInterface &&
                                frame.cameras.front().pixelRect == Vec4(0, 0, width, height);
    if (!coveredByFirst) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The cameras drawn before the interface skip what its opaque bars hide, and shade nothing where
    // its opaque pictures will lie, unless a later camera draws on their depths.
    const PixelArea screen{0, 0, width, height};
    const bool depthsKept = std::any_of(frame.cameras.begin(), frame.cameras.end(), [](const CameraView& c) {
        return (c.inInterface || c.overInterface) && c.clearFlags == CameraClearFlags::Nothing;
    });
    const PixelArea shown = depthsKept ? screen : UncoveredByInterface(interface, width, height);
    interface_->Upload(interface, *textures_);
    stats_.interfaceQuads = static_cast<int>(interface_->uploadedQuads());
    stats_.occluderQuads = depthsKept ? 0 : static_cast<int>(interface_->occluderQuads());
    auto camera = frame.cameras.begin();
    for (; camera != frame.cameras.end() && !camera->inInterface && !camera->overInterface; ++camera) {
        DrawCamera(frame, *camera, width, height, shown, depthsKept ? nullptr : &interface);
    }
    // The interface in stretches, each camera that draws into an element after the element's quads.
    size_t drawnQuads = 0;
    for (; camera != frame.cameras.end() && camera->inInterface; ++camera) {
        stats_.drawCalls +=
            interface_->Draw(interface, drawnQuads, camera->interfaceQuad, *textures_, width, height);
        Lap(stats_.interfaceMs);
        drawnQuads = std::max(drawnQuads, camera->interfaceQuad);
        DrawCamera(frame, *camera, width, height, screen, nullptr);
    }
    stats_.drawCalls +=
        interface_->Draw(interface, drawnQuads, interface.quads.size(), *textures_, width, height);
    Lap(stats_.interfaceMs);
    for (; camera != frame.cameras.end(); ++camera) {
        DrawCamera(frame, *camera, width, height, screen, nullptr);
    }
    textures_->EndFrame();
}

}  // namespace platform::render
