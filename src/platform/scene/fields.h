#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

// Reading the serialised fields of components and plain records from template JSON.
//
// A type lists its fields once:
//   static void Fields(FieldTable<Bullet>& t) { t.Add("speed", &Bullet::speed).Add("life", &Bullet::life); }
// Values: bool, numbers, enums (as their number), text, Vec2/Vec3/Vec4 and Color (arrays), Quat
// (Euler angles in degrees), ResourcePath, vectors of any of these, records with their own Fields,
// and Ref<T> to an object or component of the same template (a path of names from its root).
namespace platform {

using Json = nlohmann::json;

// A resource path such as "Prefabs/Stage/City/City_01"; loading checks that the resource exists.
struct ResourcePath {
    std::string path;
    bool empty() const { return path.empty(); }
};

// A colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// What reading one template needs: where errors go and the references to resolve at the end.
class ReadContext {
  public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    void Fail(const std::string& pointer, const std::string& what);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

    // A reference resolved once the whole tree exists; the resolver returns false when it does not resolve.
    void Defer(std::string pointer, std::string path, std::function<bool(SceneObject* target)> resolve);
    void ResolveReferences(SceneObject& root);

  private:
    struct Pending {
        std::string pointer;
        std::string path;
        std::function<bool(SceneObject*)> resolve;
    };
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

// Whether a resource path names an existing resource (the template loader answers).
bool ResourceExists(const std::string& path);

template <class T>
class FieldTable;

template <class T>
concept HasFields = requires(FieldTable<T>& table) {
    T::Fields(table);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void ReadValue(const Json& json, T& out, ReadContext& context, const std::string& pointer);

template <class T>
class FieldTable {
  public:
    template <class M>
    FieldTable& Add(std::string name, M T::*member) {
        fields_.push_back(
            {std::move(name), [member](T& target, const Json& json, ReadContext& c, const std::string& p) {
                 ReadValue(json, target.*member, c, p);
             }});
        return *this;
    }

    // Reads the fields present in `object` into `target`; names it does not know are errors.
    // `skip` lists keys that belong to the caller ("type", "enabled").
    void Read(const Json& object, T& target, ReadContext& context, const std::string& pointer,
              std::initializer_list<std::string_view> skip = {}) const {
        if (!object.is_object()) {
            context.Fail(pointer, "expected an object");
            return;
        }
        for (const auto& [key, value] : object.items()) {
            if (std::find(skip.begin(), skip.end(), key) != skip.end()) {
                continue;
            }
            const std::string at = pointer + "/" + key;
            auto it = std::find_if(fields_.begin(), fields_.end(),
                                   [&name = key](const Field& f) { return f.name == name; });
            if (it == fields_.end()) {
                context.Fail(at, "unknown field '" + key + "'");
                continue;
            }
            it->read(target, value, context, at);
        }
    }

    static const FieldTable& Of() requires HasFields<T> {
        static const FieldTable table = [] {
            FieldTable made;
            T::Fields(made);
            return made;
        }();
        return table;
    }

  private:
    struct Field {
        std::string name;
        std::function<void(T&, const Json&, ReadContext&, const std::string&)> read;
    };
    std::vector<Field> fields_;
};

namespace detail {
bool ReadFloats(const Json& json, float* out, int count, ReadContext& context, const std::string& pointer);
void ReadColor(const Json& json, Color& out, ReadContext& context, const std::string& pointer);
void DeferRef(const Json& json, ReadContext& context, const std::string& pointer,
              std::function<bool(SceneObject*)> assign);
}  // namespace detail

template <class T>
void ReadValue(const Json& json, T& out, ReadContext& context, const std::string& pointer) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return context.Fail(pointer, "expected true or false");
        }
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!json.is_number_integer()) {
            return context.Fail(pointer, "expected a whole number");
        }
        out = static_cast<T>(json.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) {
            return context.Fail(pointer, "expected a whole number");
        }
        out = json.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            return context.Fail(pointer, "expected a number");
        }
        out = json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return context.Fail(pointer, "expected a text");
        }
        out = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        detail::ReadFloats(json, &out[0], T::length(), context, pointer);
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 euler{0};
        if (detail::ReadFloats(json, &euler[0], 3, context, pointer)) {
            out = FromEuler(euler);
        }
    } else if constexpr (std::is_same_v<T, Color>) {
        detail::ReadColor(json, out, context, pointer);
    } else if constexpr (std::is_same_v<T, ResourcePath>) {
        if (!json.is_string()) {
            return context.Fail(pointer, "expected a resource path");
        }
        out.path = json.get<std::string>();
        if (!out.path.empty() && !ResourceExists(out.path)) {
            context.Fail(pointer, "no resource '" + out.path + "'");
        }
    } else if constexpr (IsRef<T>::value) {
        detail::DeferRef(json, context, pointer, [&out](SceneObject* target) {
            using Target = std::remove_pointer_t<decltype(out.get())>;
            if (target == nullptr) {
                out = nullptr;
                return true;
            }
            if constexpr (std::is_same_v<Target, SceneObject>) {
                out = target;
                return true;
            } else {
                Target* found = target->template GetComponent<Target>();
                out = found;
                return found != nullptr;
            }
        });
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return context.Fail(pointer, "expected a list");
        }
        out.clear();
        out.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            ReadValue(json[i], out[i], context, pointer + "/" + std::to_string(i));
        }
    } else if constexpr (HasFields<T>) {
        FieldTable<T>::Of().Read(json, out, context, pointer);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from a template");
    }
}

}  // namespace platform
