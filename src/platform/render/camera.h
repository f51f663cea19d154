#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/render/layers.h"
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

// A view of the scene from its object's position along its forward axis, drawing the renderers whose
// layer is in `cullingMask`. Cameras on active objects draw each frame in order of `depth` (lower
// first, so higher ones draw on top), then the interface is drawn over them; cameras with
// `drawOverInterface` draw after the interface.
//
// A camera with a `targetRect` (an interface element with a graphic, even a clear one) draws into that
// element's rectangle instead, in the interface's order: after the element's own picture and before
// its children and whatever is drawn after it, so a figure in a portrait sits inside its frame and
// under what covers the frame. Its `rect` is then a fraction of the element's rectangle, and it draws
// only in the frames the element is drawn (not while it or the interface is hidden). Its `depth`
// orders it only among cameras drawing into the same element. It clears within the element's
// rectangle: `DepthOnly` keeps the picture the interface drew there (the frame's pane shows behind the
// figure), `SolidColor` paints `backgroundColor` over it, and `Nothing` keeps the depths of the world
// drawn before, which seldom makes sense there. It lights with the scene's sun. Layers that only such
// cameras see cast no shadows, and a camera that sees none of the layers that do draws without the
// shadow map, in full sun.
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
    uint32_t cullingMask = kEveryLayer;  // a bit per layer (layers.h)
    Ref<SceneObject> targetRect;         // the interface element it draws into; none: the screen

    // The camera tagged "MainCamera" on an active object, else the active camera of lowest depth; or none.
    static Camera* main();
    // Every enabled camera on an active object, by depth (equal depths in the order they were made).
    static std::vector<Camera*> allCameras();

    // The viewport in pixels (x, y, width, height) on a screen of the given size.
    Vec4 PixelRect(int screenWidth, int screenHeight) const;
    // The viewport in pixels within an area of the screen (x, y, width, height).
    Vec4 PixelRect(const Vec4& area) const;
    bool SeesLayer(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // These two measure on the screen's viewport (`rect` of the whole screen), also for a camera that
    // draws into an interface element.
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
            .Add("drawOverInterface", &Camera::drawOverInterface)
            .Add("cullingMask", &Camera::cullingMask)
            .Add("targetRect", &Camera::targetRect);
    }
};

}  // namespace platform::render
