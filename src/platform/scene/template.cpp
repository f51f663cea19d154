/*
 * Turns JSON resource files into trees of scene objects. A resource path is mapped to a file below
 * the run's root folder, the file is parsed and cached, and BuildObject walks the JSON
 * recursively, passing a node with a "template" key to BuildNested, which builds the other file
 * through BuildObject again. Problems are collected in a ReadContext, so one pass can report
 * several, and a tree with any problem is dropped whole. References are resolved once a file's
 * tree is complete, and Instantiate then hands the tree to the scene. SetRoot must come before the
 * first lookup.
 */
#include "platform/scene/template.h"

#include <fstream>
#include <sstream>

#include "platform/frame/run_local.h"
#include "platform/log/log.h"

namespace platform {

// The result points into the map itself, and adding further types does not move it. An unknown
// name gives null.
const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

namespace resources {
namespace {
struct ResourceRoot : RunLocal<ResourceRoot> {
    std::filesystem::path folder;
};
struct JsonByFile : ProcessWide<JsonByFile> {
    std::unordered_map<std::string, std::shared_ptr<const Json>> byFile;
};
}  // namespace

void SetRoot(const std::filesystem::path& root) {
    ResourceRoot::Get().folder = root;
}

const std::filesystem::path& Root() {
    return ResourceRoot::Get().folder;
}

std::filesystem::path FileOf(const std::string& resourcePath) {
    // The extension is appended to the string, so a dot in the path survives: "Stage/v1.2" becomes
    // "Stage/v1.2.json".
    return Root() / (resourcePath + ".json");
}

std::shared_ptr<const Json> LoadJson(const std::string& resourcePath, std::string& error) {
    auto& cache = JsonByFile::Get().byFile;
    const std::filesystem::path file = FileOf(resourcePath);
    if (auto it = cache.find(file.string()); it != cache.end()) {
        return it->second;
    }
    // Binary mode keeps the bytes as stored, so the byte position in a parse error matches the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no such resource";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::shared_ptr<const Json> parsed = ParseJson(text.str(), error);
    // Only a good parse is kept. A missing or broken file is tried again, and reports its error
    // again, on the next call.
    if (parsed) {
        cache[file.string()] = parsed;
    }
    return parsed;
}

// Turns the parser's exceptions into a null result plus a message, so callers need no try block.
// Empty text is a parse error as well.
std::shared_ptr<const Json> ParseJson(std::string_view text, std::string& error) {
    try {
        return std::make_shared<const Json>(Json::parse(text));
    } catch (const Json::parse_error& e) {
        error = "does not parse (byte " + std::to_string(e.byte) + "): " + e.what();
    } catch (const Json::out_of_range& e) {
        // A number beyond the range of a double ("1e999").
        error = std::string("does not parse: ") + e.what();
    }
    return nullptr;
}

void ReadJson(const std::string& resourcePath, std::string_view kind,
              const std::function<void(const Json&, ReadContext&)>& read) {
    ReadContext context(FileOf(resourcePath).string());
    std::string error;
    if (std::shared_ptr<const Json> json = LoadJson(resourcePath, error)) {
        read(*json, context);
    } else {
        // A load error goes through the context too, with an empty pointer for the file as a
        // whole, so the loop below logs it in the same form as errors from `read`.
        context.Fail("", error);
    }
    for (const std::string& e : context.errors()) {
        log::Error("{} refused: {}", kind, e);
    }
}
}  // namespace resources

bool ResourceExists(const std::string& path) {
    // The error_code overload answers false where the other would throw. The disk is asked, not
    // the cache, so a file deleted after loading counts as absent although LoadJson still serves
    // it.
    std::error_code ec;
    return std::filesystem::is_regular_file(resources::FileOf(path), ec);
}

namespace {

// Templates instanced one inside another, and levels of objects in one built tree (the shipped
// ones go 8 deep): beyond these a template is refused before building it would exhaust the stack.
constexpr int kMaxNesting = 16;
constexpr int kMaxLevels = 100;

// Where an object stands in the tree being built: templates instanced on the way to it, and its
// level below the root.
struct Depth {
    // A "template" step raises nesting and keeps the level, because the instance's root takes the
    // node's place; a "children" step raises only the level. A root's child that instances a
    // template with a child of its own goes {0,0}, {0,1}, {1,1}, {1,2}.
    int nesting = 0;
    int level = 0;
};

std::unique_ptr<SceneObject> BuildObject(const Json& node, ReadContext& context, const std::string& pointer,
                                         Depth depth);

// A child that instances another template: its own references resolve inside it.
std::unique_ptr<SceneObject> BuildNested(const Json& node, ReadContext& context, const std::string& pointer,
                                         Depth depth) {
    // A template that contains itself would recurse without end. Sixteen instances inside one
    // another are built, and the 17th is refused here.
    if (depth.nesting >= kMaxNesting) {
        context.Fail(pointer, "templates nest too deep (a template that contains itself?)");
        return nullptr;
    }
    // The node must have the "template" key, since reading a missing key of a const Json is
    // undefined; BuildObject checks that before calling.
    const std::string path = node["template"].is_string() ? node["template"].get<std::string>() : "";
    std::string error;
    std::shared_ptr<const Json> tree = resources::LoadJson(path, error);
    if (!tree) {
        context.Fail(pointer + "/template",
                     "'" + path + "': " + (error.empty() ? "expected a resource path" : error));
        return nullptr;
    }
    // A context of its own makes errors name the inner file, with pointers that start again at
    // that file's root.
    ReadContext inner(resources::FileOf(path).string());
    std::unique_ptr<SceneObject> object = BuildObject(*tree, inner, "", {depth.nesting + 1, depth.level});
    if (object) {
        // This runs before ReadObjectKeys applies the outer node's overrides, so the inner
        // references see the tree as its own file describes it.
        inner.ResolveReferences(*object);
    }
    // Copying the errors outward makes the outer context fail too, and each level of nesting adds
    // its own pointer in front.
    for (const std::string& e : inner.errors()) {
        context.Fail(pointer, "in the instanced template: " + e);
    }
    return inner.failed() ? nullptr : std::move(object);
}

// Adds the listed components to a new object, or, on an instance of another template, sets the
// listed fields of the components its root already has.
void ReadComponents(const Json& list, SceneObject& object, ReadContext& context, const std::string& pointer,
                    bool overrides) {
    if (!list.is_array()) {
        context.Fail(pointer, "expected a list of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string at = pointer + "/" + std::to_string(i);
        const std::string type =
            c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
        const ComponentRegistry::Entry* entry = ComponentRegistry::Get().Find(type);
        // An entry that is no object, or has no string "type", arrives here as an empty name. The
        // loop goes on after an error so that later entries are checked too.
        if (entry == nullptr) {
            context.Fail(at + "/type", type.empty() ? "a component needs a \"type\""
                                                    : "unknown component type '" + type + "'");
            continue;
        }
        std::unique_ptr<Component> made;
        Component* component = nullptr;
        if (overrides) {
            // Only the first component of a type can be reached, so two override entries of one
            // type both write to it and the later one wins where they overlap.
            component = entry->find(object);
            if (component == nullptr) {
                context.Fail(at + "/type", "the instanced template's root has no " + type + " to override");
                continue;
            }
        } else {
            made = entry->make();
            component = made.get();
        }
        // Without the key the flag is left alone, so an override does not switch a disabled
        // component back on.
        if (c.contains("enabled")) {
            bool enabled = true;
            ReadValue(c["enabled"], enabled, context, at + "/enabled");
            component->SetEnabled(enabled);
        }
        entry->read(*component, c, context, at);
        // Attached only after its fields are read. An override leaves `made` empty, as the object
        // already owns that component.
        if (made) {
            object.Attach(std::move(made));
        }
    }
}

// Only keys that are present touch the object, so an instance keeps whatever its node does not
// mention. On an instance "children" ends up as an unknown key: its node can change the template's
// root but not add objects below it.
void ReadObjectKeys(const Json& node, SceneObject& object, ReadContext& context, const std::string& pointer,
                    bool nested, Depth depth) {
    for (const auto& [key, value] : node.items()) {
        const std::string at = pointer + "/" + key;
        if (key == "name") {
            std::string name;
            ReadValue(value, name, context, at);
            object.SetName(name);
        } else if (key == "active") {
            bool active = true;
            ReadValue(value, active, context, at);
            object.SetActive(active);
        } else if (key == "tag") {
            std::string tag;
            ReadValue(value, tag, context, at);
            object.SetTag(tag);
        } else if (key == "position") {
            Vec3 p{0};
            ReadValue(value, p, context, at);
            object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat r = kIdentity;
            ReadValue(value, r, context, at);
            object.transform().SetLocalRotation(r);
        } else if (key == "scale") {
            Vec3 s{1};
            ReadValue(value, s, context, at);
            object.transform().SetLocalScale(s);
        } else if (key == "template" && nested) {
            // BuildNested has already used this key; without the skip it would be reported as
            // unknown.
            continue;
        } else if (key == "components") {
            ReadComponents(value, object, context, at, nested);
        } else if (key == "children" && !nested) {
            if (!value.is_array()) {
                context.Fail(at, "expected a list of objects");
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                // A null child has already reported its error, so its siblings are still built and
                // checked.
                if (auto child = BuildObject(value[i], context, at + "/" + std::to_string(i),
                                             {depth.nesting, depth.level + 1})) {
                    object.AddChild(std::move(child));
                }
            }
        } else {
            // Refusing unknown keys makes a misspelt "postion" an error instead of a silently
            // missing pose.
            context.Fail(at, "unknown key '" + key + "'");
        }
    }
}

// Builds a node and everything below it. Null means an error was reported, but a non-null object
// may have errors as well, so callers must check the context.
std::unique_ptr<SceneObject> BuildObject(const Json& node, ReadContext& context, const std::string& pointer,
                                         Depth depth) {
    if (!node.is_object()) {
        context.Fail(pointer, "expected an object");
        return nullptr;
    }
    // Levels 0 to 99 pass. The level carries on into instanced templates, so the limit holds for
    // the whole built tree and not per file.
    if (depth.level >= kMaxLevels) {
        context.Fail(pointer, "objects nest more than " + std::to_string(kMaxLevels) + " levels deep");
        return nullptr;
    }
    const bool nested = node.contains("template");
    std::unique_ptr<SceneObject> object =
        nested ? BuildNested(node, context, pointer, depth) : std::make_unique<SceneObject>("SceneObject");
    if (object) {
        ReadObjectKeys(node, *object, context, pointer, nested, depth);
    }
    return object;
}

}  // namespace

std::unique_ptr<SceneObject> BuildTemplate(const Json& tree, ReadContext& context) {
    std::unique_ptr<SceneObject> root = BuildObject(tree, context, "", {});
    if (root) {
        // References wait until the whole tree exists, since one may point to an object that comes
        // later in the file. Resolving can report errors itself, so failed() is checked
        // afterwards.
        context.ResolveReferences(*root);
    }
    return context.failed() ? nullptr : std::move(root);
}

std::unique_ptr<SceneObject> BuildTemplate(const std::string& resourcePath, ReadContext& context) {
    std::string error;
    std::shared_ptr<const Json> tree = resources::LoadJson(resourcePath, error);
    if (!tree) {
        context.Fail("", error);
        return nullptr;
    }
    return BuildTemplate(*tree, context);
}

SceneObject* Instantiate(const std::string& resourcePath, SceneObject* parent) {
    ReadContext context(resources::FileOf(resourcePath).string());
    std::unique_ptr<SceneObject> tree = BuildTemplate(resourcePath, context);
    if (!tree) {
        for (const std::string& e : context.errors()) {
            log::Error("Template refused: {}", e);
        }
        return nullptr;
    }
    // The scene takes ownership of the tree, and the caller gets a plain pointer that it must not
    // delete.
    return Runtime::Get().scene().Adopt(std::move(tree), parent);
}

}  // namespace platform
