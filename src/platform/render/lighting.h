#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform::render {

// Sunlight: a directional light shining along its object's forward axis. The first active one lights
// the scene; with `shadows` the scene casts shadows from it.
class Light : public Component {
  public:
    Light();

    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.85f;  // 0: no darkening, 1: only ambient light in shadow

    static void Fields(FieldTable<Light>& t) {
        t.Add("color", &Light::color)
            .Add("intensity", &Light::intensity)
            .Add("shadows", &Light::shadows)
            .Add("shadowStrength", &Light::shadowStrength);
    }
};

// The scene's ambient light, sky and distance fog; the first active one applies (without one: the
// defaults below and no fog). The ambient light is a hemisphere: `ambientLight` reaches surfaces
// facing up, `ambientGroundColor` those facing down, and the two blend between, so that walls turned
// from the sun still show their shape. Cameras that clear to the sky paint a gradient from
// `horizonColor` (at and below the horizon) to `skyColor` (overhead), with the sun's disc and glow in
// the first light's colour where it shines from.
class RenderSettings : public Component {
  public:
    RenderSettings();

    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    Color ambientGroundColor{0.25f, 0.27f, 0.3f, 1};
    Color skyColor{0.3f, 0.5f, 0.82f, 1};
    Color horizonColor{0.72f, 0.8f, 0.88f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogStartDistance = 30;
    float fogEndDistance = 200;

    static void Fields(FieldTable<RenderSettings>& t) {
        t.Add("ambientLight", &RenderSettings::ambientLight)
            .Add("ambientGroundColor", &RenderSettings::ambientGroundColor)
            .Add("skyColor", &RenderSettings::skyColor)
            .Add("horizonColor", &RenderSettings::horizonColor)
            .Add("fog", &RenderSettings::fog)
            .Add("fogColor", &RenderSettings::fogColor)
            .Add("fogStartDistance", &RenderSettings::fogStartDistance)
            .Add("fogEndDistance", &RenderSettings::fogEndDistance);
    }
};

}  // namespace platform::render
