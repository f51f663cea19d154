#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform::render {

// What a camera does with its viewport before it draws; with `Sky` it paints the scene's sky
// (RenderSettings) behind what it draws.
enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2, Sky = 3 };

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

// A view of the scene from its object's position along its forward axis. Cameras on active objects
// draw each frame in order of `depth` (lower first, so higher ones draw on top), then the interface
// is drawn over them; cameras with `drawOverInterface` draw after the interface.
class Camera : public Component {
  public:
    Camera();

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.53f, 0.72f, 0.9f, 1};
    Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height as fractions of the screen, from the bottom left
    bool drawOverInterface = false;

    // The camera tagged "MainCamera" on an active object, else the active camera of lowest depth; or none.
    static Camera* main();
    // Every enabled camera on an active object, by depth (equal depths in the order they were made).
    static std::vector<Camera*> allCameras();

    // The viewport in pixels (x, y, width, height) on a screen of the given size.
    Vec4 PixelRect(int screenWidth, int screenHeight) const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // A world point in screen pixels (origin bottom left) with its distance in front of the camera as z.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the camera through a screen pixel (origin bottom left).
    Ray ScreenPointToRay(const Vec2& pixel) const;

    static void Fields(FieldTable<Camera>& t) {
        t.Add("fieldOfView", &Camera::fieldOfView)
            .Add("nearClipPlane", &Camera::nearClipPlane)
            .Add("farClipPlane", &Camera::farClipPlane)
            .Add("depth", &Camera::depth)
            .Add("clearFlags", &Camera::clearFlags)
            .Add("backgroundColor", &Camera::backgroundColor)
            .Add("rect", &Camera::rect)
            .Add("drawOverInterface", &Camera::drawOverInterface);
    }
};

}  // namespace platform::render
