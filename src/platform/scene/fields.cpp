/*
 * Turns JSON values from a template into float arrays, colours and object references, and collects
 * problems as text instead of throwing. A reference cannot be looked up while the tree is still
 * being read, so DeferRef only queues its path with a callback. ResolveReferences must then run
 * with the finished root to find the targets and pass them on. Both stages report to the same
 * error list.
 */
#include "platform/scene/fields.h"

#include <cstdio>

#include "platform/scene/scene_object.h"

namespace platform {

void ReadContext::Fail(const std::string& pointer, const std::string& what) {
    errors_.push_back(file_ + " at " + (pointer.empty() ? "/" : pointer) + ": " + what);
}

// The resolver that ReadValue passes in captures the address of the Ref it fills, so the object
// holding that Ref must not move until ResolveReferences has run.
void ReadContext::Defer(std::string pointer, std::string path, std::function<bool(SceneObject*)> resolve) {
    pending_.push_back({std::move(pointer), std::move(path), std::move(resolve)});
}

void ReadContext::ResolveReferences(SceneObject& root) {
    for (const Pending& p : pending_) {
        SceneObject* target = nullptr;
        if (p.path == ".") {
            target = &root;
        } else if (!p.path.empty()) {
            // Find("") would return the root itself, so an empty path skips the lookup and reaches
            // the resolver as null, which clears the Ref.
            target = root.Find(p.path);
            if (target == nullptr) {
                Fail(p.pointer, "no object '" + p.path + "' in this template");
                continue;
            }
        }
        if (!p.resolve(target)) {
            Fail(p.pointer, "object '" + p.path + "' has no component of the referenced type");
        }
    }
    pending_.clear();
}

namespace detail {

bool ReadFloats(const Json& json, float* out, int count, ReadContext& context, const std::string& pointer) {
    if (!json.is_array() || json.size() != static_cast<size_t>(count)) {
        context.Fail(pointer, "expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!json[static_cast<size_t>(i)].is_number()) {
            context.Fail(pointer + "/" + std::to_string(i), "expected a number");
            return false;
        }
        // Values before a bad element are already stored: [1, "x", 3] sets out[0] to 1, reports
        // index 1 and returns false.
        out[i] = json[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

void ReadColor(const Json& json, Color& out, ReadContext& context, const std::string& pointer) {
    // "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] in [0, 1].
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is checked first because sscanf would also match the first six digits of a
        // longer text. "#ff8800" gives 255, 136, 0 and keeps alpha at 255, so the colour becomes
        // (1, 0.533, 0, 1).
        const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) {
            return context.Fail(pointer, "expected a colour like \"#ff8800\"");
        }
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    float values[4] = {1, 1, 1, 1};
    // Any shape other than a four-element array is read as three numbers, so a wrong length is
    // reported as such and a missing alpha keeps the preset 1.
    const int count = json.is_array() && json.size() == 4 ? 4 : 3;
    if (ReadFloats(json, values, count, context, pointer)) {
        out = {values[0], values[1], values[2], values[3]};
    }
}

void DeferRef(const Json& json, ReadContext& context, const std::string& pointer,
              std::function<bool(SceneObject*)> assign) {
    if (json.is_null()) {
        assign(nullptr);
        return;
    }
    if (!json.is_string()) {
        return context.Fail(pointer, "expected a path of object names from the template root");
    }
    context.Defer(pointer, json.get<std::string>(), std::move(assign));
}

}  // namespace detail
}  // namespace platform
