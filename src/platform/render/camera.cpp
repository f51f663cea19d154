/*
 * Lists the active cameras, works out their viewports and matrices, and converts between world
 * points and screen pixels. Both conversions build on the same `PixelRect`, `ViewMatrix` and
 * `ProjectionMatrix`, so a change to one of these moves points and rays together.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_registry.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_object.h"

namespace platform::render {

Camera::Camera() {
    Registry<Camera>::Add(this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = Registry<Camera>::InRunningScene();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    // The sort is stable so that equal depths keep the registry's order; `main` relies on the
    // result when it falls back to the first entry.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::main() {
    const std::vector<Camera*> cameras = allCameras();
    auto tagged = std::find_if(cameras.begin(), cameras.end(),
                               [](const Camera* c) { return c->sceneObject().CompareTag("MainCamera"); });
    if (tagged != cameras.end()) {
        return *tagged;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

Vec4 Camera::PixelRect(int screenWidth, int screenHeight) const {
    return PixelRect(Vec4(0, 0, screenWidth, screenHeight));
}

Vec4 Camera::PixelRect(const Vec4& area) const {
    const Vec4 r = glm::clamp(rect, Vec4(0), Vec4(1));
    // The size is cut to what is left beyond the corner: with x = 0.75 and width 0.5 in an area
    // 800 wide, the viewport starts at 600 and is min(0.5, 0.25) * 800 = 200 wide.
    return {area.x + r.x * area.z, area.y + r.y * area.w, std::min(r.z, 1 - r.x) * area.z,
            std::min(r.w, 1 - r.y) * area.w};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: move back first, then turn back. The conjugate stands
    // in for the inverse because the rotation is of unit length; scale plays no part.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4{1}, -t.position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // The far plane stays beyond the near one, since the projection divides by their distance.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

namespace {
float AspectOf(const Vec4& pixels) {
    return pixels.w > 0 ? pixels.z / pixels.w : 1.0f;
}
}  // namespace

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 pixels = PixelRect(Screen::width(), Screen::height());
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(AspectOf(pixels)) * view;
    // Here w is the depth in front of the camera. A point level with it (w = 0) lands in the
    // viewport's middle; one behind still gets x and y, and only a negative z tells.
    const Vec2 ndc = clip.w != 0 ? Vec2(clip) / clip.w : Vec2(0);
    return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.z, pixels.y + (ndc.y * 0.5f + 0.5f) * pixels.w, view.z};
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    const Vec4 pixels = PixelRect(Screen::width(), Screen::height());
    const Vec2 ndc{(pixel.x - pixels.x) / std::max(pixels.z, 1.0f) * 2 - 1,
                   (pixel.y - pixels.y) / std::max(pixels.w, 1.0f) * 2 - 1};
    const Mat4 inverse = glm::inverse(ProjectionMatrix(AspectOf(pixels)) * ViewMatrix());
    // Depth runs from -1 at the near plane to 1 at the far one, matching the projection's `NO`
    // form. The ray therefore starts on the near plane, not at the camera's position.
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

}  // namespace platform::render
