#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"

namespace platform::anim {

// What a track of a clip animates on its object.
enum class ClipProperty {
    Position,          // local position x, y, z
    Rotation,          // local Euler angles x, y, z (degrees, interpolated as plain numbers)
    Scale,             // local scale x, y, z
    Color,             // the colour r, g, b, a of the object's interface graphic
    AnchoredPosition,  // the interface layout position x, y
};

// Curves for some components of one property of one object, found by a path of names from the
// animated object ("" is the object itself, "Hips/Spine" a body part). A component without a
// curve keeps its value.
struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::array<AnimationCurve, 4> channels;
};

// A named moment of a clip; the components of the animated object that registered an operation
// of that name are called when playback passes it.
struct ClipEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // in time order
};

// A clip from a JSON resource, read once and then shared; none (the error logged with the file
// and place) when it cannot be read.
//   { "name": "Idle", "length": 2, "loop": true,
//     "tracks": [ { "path": "Hips/Spine", "property": "rotation", "x": { "keys": [...] } } ],
//     "events": [ { "time": 2, "name": "IdleEnd" } ] }
// "property" is one of "position", "rotation", "scale", "color", "anchoredPosition"; the curves
// are "x", "y", "z" (colour: "r", "g", "b", "a"). "name" defaults to the file's name and
// "length" to the last key's time.
std::shared_ptr<const AnimationClip> LoadClip(const std::string& resourcePath);
std::shared_ptr<const AnimationClip> ReadClip(const Json& json, const std::string& defaultName,
                                              ReadContext& context);

}  // namespace platform::anim
