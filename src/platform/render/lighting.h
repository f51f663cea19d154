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

// The scene's ambient light and distance fog; the first active one applies (without one: a soft
// grey ambient light and no fog).
class RenderSettings : public Component {
  public:
    RenderSettings();

    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogStartDistance = 30;
    float fogEndDistance = 200;

    static void Fields(FieldTable<RenderSettings>& t) {
        t.Add("ambientLight", &RenderSettings::ambientLight)
            .Add("fog", &RenderSettings::fog)
            .Add("fogColor", &RenderSettings::fogColor)
            .Add("fogStartDistance", &RenderSettings::fogStartDistance)
            .Add("fogEndDistance", &RenderSettings::fogEndDistance);
    }
};

}  // namespace platform::render
