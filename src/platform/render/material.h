#pragma once

#include <string>

#include "platform/scene/fields.h"

namespace platform::render {

// How a surface looks: a colour, multiplied by a texture when one is named. `texture` is the path of
// a PNG or JPEG file under the resources folder ("Textures/Brick.png"). `palette` names a PNG whose
// first row of pixels is a list of colours (swatches): a mesh piece that names a swatch is also
// multiplied by that pixel, so one mesh can be dressed in many colourways (palette.h).
struct Material {
    Color color;
    std::string texture;
    std::string palette;

    bool operator==(const Material&) const = default;

    static void Fields(FieldTable<Material>& t) {
        t.Add("color", &Material::color)
            .Add("texture", &Material::texture)
            .Add("palette", &Material::palette);
    }
};

}  // namespace platform::render
