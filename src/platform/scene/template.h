#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/frame/process_wide.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

// Templates: JSON trees of scene objects loaded by resource path ("Scenes/Main",
// "Prefabs/Stage/City/City_01" is the file <resources>/Prefabs/Stage/City/City_01.json).
//
//   { "name": "Bullet", "active": true, "tag": "", "position": [0, 0, 0], "rotation": [0, 90, 0],
//     "scale": [1, 1, 1],
//     "components": [ { "type": "Bullet", "enabled": true, "speed": 300 } ],
//     "children": [ { "name": "Trail" }, { "template": "Prefabs/Effect/OnHit", "name": "Hit" } ] }
//
// A child with "template" is an instance of another template, with its name, tag, pose and active
// flag overridden where given. Its "components" override fields of the instance root's components:
// each entry names a type that the root has and sets only the fields it lists (a list field is
// replaced whole), and references in it are paths from the root of the template that holds it:
//
//   { "template": "Prefabs/NPC/Person", "name": "Npc_03", "position": [4, 0, 9],
//     "components": [ { "type": "NPCController", "targetNo": 0, "npcStates": [1, 2] } ] }
//
// A template that does not parse, names an unknown component or field, or holds a reference that
// does not resolve is refused: the error names the file and the JSON pointer.
namespace platform {

// Every component type that templates may name: the process's, filled once at start-up.
class ComponentRegistry : public ProcessWide<ComponentRegistry> {
  public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        // The object's first component of this type, or none.
        std::function<Component*(const SceneObject&)> find;
        std::function<void(Component&, const Json&, ReadContext&, const std::string&)> read;
    };

    // Makes T known to templates under `name`; its fields are those of T::Fields, if it has any.
    template <class T>
    void Add(std::string name) {
        Entry entry{
            name, [] { return std::make_unique<T>(); },
            [](const SceneObject& object) -> Component* { return object.GetComponent<T>(); },
            [](Component& c, const Json& json, ReadContext& context, const std::string& pointer) {
                if constexpr (HasFields<T>) {
                    FieldTable<T>::Of().Read(json, static_cast<T&>(c), context, pointer, {"type", "enabled"});
                } else {
                    FieldTable<T>().Read(json, static_cast<T&>(c), context, pointer, {"type", "enabled"});
                }
            }};
        byName_[name] = std::move(entry);
    }
    const Entry* Find(const std::string& name) const;

  private:
    std::unordered_map<std::string, Entry> byName_;
};

namespace resources {
// The folder that the running game's resource paths are relative to, set at boot.
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
std::filesystem::path FileOf(const std::string& resourcePath);
// The parsed JSON of a resource, or none with `error` set. Each file is read once in the process
// and then kept (keyed by its full path, so a run with another resource folder reads its own).
std::shared_ptr<const Json> LoadJson(const std::string& resourcePath, std::string& error);
// The JSON of a resource file's text, or none with `error` set (where and why it does not parse).
std::shared_ptr<const Json> ParseJson(std::string_view text, std::string& error);

// Gives a resource's JSON to `read`, or reports that it has none; logs every problem reported as
// "<kind> refused: <problem>".
void ReadJson(const std::string& resourcePath, std::string_view kind,
              const std::function<void(const Json&, ReadContext&)>& read);

// The process's resources parsed as T, by full file path.
template <class T>
struct ParsedCache : ProcessWide<ParsedCache<T>> {
    std::unordered_map<std::string, std::shared_ptr<const T>> byFile;
};

// What `read` makes of a resource's JSON, read once in the process and then kept, by file like
// LoadJson (none too, for a refused one).
template <class T, class Read>
std::shared_ptr<const T> LoadParsed(const std::string& resourcePath, std::string_view kind, Read read) {
    auto& cache = ParsedCache<T>::Get().byFile;
    const std::string key = FileOf(resourcePath).string();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const T> parsed;
    ReadJson(resourcePath, kind,
             [&](const Json& json, ReadContext& context) { parsed = read(json, context); });
    cache[key] = parsed;
    return parsed;
}
}  // namespace resources

// Builds a template's tree outside the scene, fields set and references resolved, or none on error.
std::unique_ptr<SceneObject> BuildTemplate(const std::string& resourcePath, ReadContext& context);
std::unique_ptr<SceneObject> BuildTemplate(const Json& tree, ReadContext& context);

// Instantiates a template under `parent` (none: top level) in the running scene and runs the
// creation hooks of the whole tree. On any error logs it and returns none; nothing is added.
SceneObject* Instantiate(const std::string& resourcePath, SceneObject* parent = nullptr);

}  // namespace platform
