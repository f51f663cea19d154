/*
 * Turns the JSON of a clip into an AnimationClip. ReadClip goes through the top-level keys and
 * hands each track to ReadTrack. A fault is recorded in the shared ReadContext and reading mostly
 * goes on, so one pass can report several faults, yet a clip is returned only when none was
 * recorded. Checks that need the whole clip, such as key order, the default length and the order
 * of events, wait until all keys are read, because JSON keys may come in any order.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/scene/template.h"

namespace platform::anim {
namespace {

struct PropertyName {
    const char* name;
    ClipProperty property;
    const char* channels[4];
};

// A channel's place in its row is also its index in ClipTrack::channels: "g" of a color goes to
// channels[1]. Null entries fill the places that a property does not use.
constexpr PropertyName kProperties[] = {
    {"position", ClipProperty::Position, {"x", "y", "z", nullptr}},
    {"rotation", ClipProperty::Rotation, {"x", "y", "z", nullptr}},
    {"scale", ClipProperty::Scale, {"x", "y", "z", nullptr}},
    {"color", ClipProperty::Color, {"r", "g", "b", "a"}},
    {"anchoredPosition", ClipProperty::AnchoredPosition, {"x", "y", nullptr, nullptr}},
};

void ReadTrack(const Json& json, ClipTrack& track, ReadContext& context, const std::string& pointer) {
    if (!json.is_object()) {
        return context.Fail(pointer, "expected a track object");
    }
    const auto given = json.find("property");
    if (given != json.end() && !given->is_string()) {
        return context.Fail(pointer + "/property", "expected the name of a property");
    }
    // A missing property becomes the empty name, which matches no row and so fails below as
    // unknown. There is no default in the file format, although ClipTrack itself starts as
    // Position.
    const std::string property = given != json.end() ? given->get<std::string>() : "";
    const auto* kind = std::find_if(std::begin(kProperties), std::end(kProperties),
                                    [&](const PropertyName& p) { return property == p.name; });
    if (kind == std::end(kProperties)) {
        return context.Fail(pointer + "/property", "unknown property '" + property + "'");
    }
    track.property = kind->property;
    for (const auto& [key, value] : json.items()) {
        const std::string at = pointer + "/" + key;
        if (key == "path") {
            ReadValue(value, track.path, context, at);
        } else if (key != "property") {
            // Only the names in this property's row are accepted, so a "z" under
            // "anchoredPosition" is an error rather than a curve that does nothing. The null test
            // comes first because a string cannot be compared with a null pointer.
            const auto* channel =
                std::find_if(std::begin(kind->channels), std::end(kind->channels),
                             [&name = key](const char* c) { return c != nullptr && name == c; });
            if (channel == std::end(kind->channels)) {
                context.Fail(at, "'" + property + "' has no channel '" + key + "'");
                continue;
            }
            ReadValue(value, track.channels[static_cast<size_t>(channel - std::begin(kind->channels))],
                      context, at);
        }
    }
}

}  // namespace

std::shared_ptr<const AnimationClip> ReadClip(const Json& json, const std::string& defaultName,
                                              ReadContext& context) {
    if (!json.is_object()) {
        context.Fail("", "expected a clip object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = defaultName;
    bool lengthGiven = false;
    for (const auto& [key, value] : json.items()) {
        const std::string at = "/" + key;
        if (key == "name") {
            ReadValue(value, clip->name, context, at);
        } else if (key == "length") {
            ReadValue(value, clip->length, context, at);
            lengthGiven = true;
        } else if (key == "loop") {
            ReadValue(value, clip->loop, context, at);
        } else if (key == "tracks" && value.is_array()) {
            // Sized before reading so that each track is filled in place, at the same index that
            // its error pointer names.
            clip->tracks.resize(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                ReadTrack(value[i], clip->tracks[i], context, at + "/" + std::to_string(i));
            }
        } else if (key == "events" && value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string eat = at + "/" + std::to_string(i);
                // Added before the checks, so a malformed event leaves a default entry behind; the
                // recorded failure then discards the whole clip.
                ClipEvent& e = clip->events.emplace_back();
                if (!value[i].is_object() || !value[i].contains("time") || !value[i].contains("name")) {
                    context.Fail(eat, "an event needs a \"time\" and a \"name\"");
                    continue;
                }
                ReadValue(value[i]["time"], e.time, context, eat + "/time");
                ReadValue(value[i]["name"], e.name, context, eat + "/name");
            }
        } else {
            // Also reached by "tracks" or "events" whose value is not an array.
            context.Fail(at, "unknown or malformed key '" + key + "'");
        }
    }
    for (const ClipTrack& track : clip->tracks) {
        for (const AnimationCurve& curve : track.channels) {
            // Starting at 1 lets empty and one-key curves pass. Equal times are accepted, and they
            // make the curve jump from one value to the next.
            for (size_t k = 1; k < curve.keys.size(); ++k) {
                if (curve.keys[k].time < curve.keys[k - 1].time) {
                    context.Fail("/tracks",
                                 "the keys of a curve of '" + track.path + "' are not in time order");
                }
            }
            // Without a given length the clip lasts until the latest key of any curve: curves that
            // end at 1.5 and 2 give 2. Events do not count, so an event at 3 leaves it at 2, and a
            // clip without keys keeps length 0.
            if (!lengthGiven && !curve.keys.empty()) {
                clip->length = std::max(clip->length, curve.keys.back().time);
            }
        }
    }
    // A stable sort keeps events of equal time in the order in which the file lists them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (clip->length < 0) {
        context.Fail("/length", "a clip cannot be shorter than nothing");
    }
    // Tested once at the end, so the failures of ReadTrack and ReadValue count as well.
    return context.failed() ? nullptr : clip;
}

std::shared_ptr<const AnimationClip> LoadClip(const std::string& resourcePath) {
    // "props/Door" gives "Door". Without a slash, npos + 1 wraps to 0 and the whole path is the
    // name.
    const std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    return resources::LoadParsed<AnimationClip>(
        resourcePath, "Animation clip",
        [&](const Json& json, ReadContext& context) { return ReadClip(json, name, context); });
}

}  // namespace platform::anim
