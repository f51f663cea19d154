#pragma once

#include <string>

#include "platform/scene/fields.h"

namespace platform::render {

// How a surface looks: a colour, multiplied by a texture when one is named. `texture` is the path of
// a PNG or JPEG file under the resources folder ("Textures/Brick.png").
struct Material {
    Color color;
    std::string texture;

    bool operator==(const Material&) const = default;

    static void Fields(FieldTable<Material>& t) {
        t.Add("color", &Material::color).Add("texture", &Material::texture);
    }
};

}  // namespace platform::render
