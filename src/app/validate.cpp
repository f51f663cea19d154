/*
 * Checks the game's data by booting the game headless and building the templates for real, rather
 * than by reading the files alone. Boot and the start-up frames come first because the later steps
 * need the loaded tables and the live managers; a failure there ends the check with a single
 * problem. After that each stage row and then the shot's templates are instantiated, inspected and
 * destroyed in turn. Findings go through one Report, which prints them as they come and keeps the
 * count that is returned.
 */
#include "app/validate.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/GameManager.h"
#include "data/DataManager.h"
#include "platform/scene/template.h"
#include "shooting/Bullet.h"
#include "shooting/BulletManager.h"
#include "shooting/Effect.h"
#include "stage/StageValidator.h"

namespace longshot {
namespace {

// The most frames the start-up is given: at the default frame time of 1/60 s, 600 frames are 10
// seconds of game time.
constexpr int kBootFrames = 600;

// The JSON pointer of the object at `path` ("People/Npc_03") below a template's root, found by the
// objects' names; where the path goes on inside an instanced template, the instance's own node.
std::string PointerOf(const std::string& resourcePath, const std::string& path) {
    std::string error;
    // `root` owns the parsed document and must outlive the walk, since `node` points into it.
    const std::shared_ptr<const platform::Json> root = platform::resources::LoadJson(resourcePath, error);
    if (!root) {
        return {};
    }
    std::string pointer;
    const platform::Json* node = root.get();
    size_t start = 0;
    // For "People/Npc_03" (13 characters) the first name ends at 6 and the next starts at 7; the
    // second ends at 13, which puts `start` at 14 and ends the loop. An empty path skips the loop
    // and gives the empty pointer, the whole file.
    while (!path.empty() && start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        const auto children = node->find("children");
        if (children == node->end() || !children->is_array()) {
            break;
        }
        bool found = false;
        for (size_t i = 0; i < children->size(); ++i) {
            const platform::Json& child = (*children)[i];
            // Among siblings of the same name the first one is taken.
            if (child.is_object() && child.value("name", std::string()) == name) {
                // Indices count from 0: the first child of the third child is
                // "/children/2/children/0".
                pointer += "/children/" + std::to_string(i);
                node = &child;
                found = true;
                break;
            }
        }
        // Stopping keeps the pointer built so far, so the problem is still placed at the deepest
        // object that was found.
        if (!found) {
            break;
        }
        start = end + 1;
    }
    return pointer;
}

// Keeps a reference to the stream, which therefore has to outlive the report.
class Report {
  public:
    explicit Report(std::ostream& out) : out_(out) {}
    void Problem(const std::string& file, const std::string& pointer, const std::string& rule) {
        out_ << file << ": " << pointer << ": " << rule << '\n';
        ++count_;
    }
    int count() const { return count_; }

  private:
    std::ostream& out_;
    int count_ = 0;
};

// A missing template file is blamed on the table row that names it, while a template that exists
// but fails is blamed on its own file. The existence test comes first to tell the two apart.
void ValidateStage(int row, const StageData& data, Report& report) {
    const std::string path = "Prefabs/Stage/" + data.TemplateName;
    const std::string file = path + ".json";
    if (!std::filesystem::exists(platform::resources::FileOf(path))) {
        report.Problem(
            "Table/Table_Stage.csv", fmt::format("/{}", row),
            fmt::format("stage {} names the stage template \"{}\", which does not exist", row, file));
        return;
    }
    platform::SceneObject* built = platform::Instantiate(path);
    // Null covers both a template that could not be built and one whose root has no
    // StageController.
    const StageController* stage = built != nullptr ? built->GetComponent<StageController>() : nullptr;
    if (stage == nullptr) {
        report.Problem(file, "", "the template does not load as a stage (see the log)");
    } else {
        for (const std::string& problem : StageValidator::Check(*stage)) {
            // Each message is read as "<object path>: <rule>". In "Npc_03: too far" the colon is
            // at 6, so the path is the first 6 characters and the rule starts at 8, past the colon
            // and the space.
            const size_t colon = problem.find(": ");
            report.Problem(file, PointerOf(path, problem.substr(0, colon)), problem.substr(colon + 2));
        }
    }
    // Also reached when the stage component was missing, since the object may exist all the same.
    // Destroying it at once keeps checked stages from piling up in the running scene.
    if (built != nullptr) {
        platform::DestroyImmediate(built);
    }
}

// The strike effects and the bullet: templates the shot instantiates by name.
void ValidateShotTemplates(Report& report) {
    const std::pair<EffectType, const char*> effects[] = {{EffectType::OnHit, "OnHit"},
                                                          {EffectType::BulletHitGround, "BulletHitGround"}};
    // Loading is not enough: a template may carry an Effect of the wrong type, so the type is
    // compared with the one expected under that name.
    for (const auto& [type, name] : effects) {
        const std::string path = std::string("Prefabs/Effect/") + name;
        platform::SceneObject* made = platform::Instantiate(path);
        const Effect* effect = made != nullptr ? made->GetComponent<Effect>() : nullptr;
        if (effect == nullptr) {
            report.Problem(path + ".json", "", "the effect template does not load with an Effect");
        } else if (effect->effectType != type) {
            report.Problem(path + ".json", "",
                           fmt::format("its Effect's effectType is {}, not {}",
                                       static_cast<int>(effect->effectType), static_cast<int>(type)));
        }
        if (made != nullptr) {
            platform::DestroyImmediate(made);
        }
    }
    const BulletManager* bullets = BulletManager::instance();
    // The bullet's path is set on the BulletManager, not fixed here. When there is no path the
    // problem is reported against the main scene instead of a bullet file.
    const std::string path = bullets != nullptr ? bullets->bulletObject.path : "";
    platform::SceneObject* made = path.empty() ? nullptr : platform::Instantiate(path);
    if (made == nullptr || made->GetComponent<Bullet>() == nullptr) {
        report.Problem(path.empty() ? "Scenes/Main.json" : path + ".json", "",
                       "the bullet template does not load with a Bullet");
    }
    if (made != nullptr) {
        platform::DestroyImmediate(made);
    }
}

}  // namespace

int ValidateGameData(AppOptions options, std::ostream& out) {
    // `options` is a copy, so these changes do not reach the caller. Dropping autoplay keeps the
    // marksman from playing during the start-up frames.
    options.headless = true;
    options.autoplay.reset();
    Report report(out);
    GameApp app(options);
    if (!app.Boot()) {
        report.Problem(options.scene + ".json", "", "the main scene does not load (see the log)");
        return report.count();
    }
    // The start-up reads the tables and builds the saved stage; a damaged table stops it there.
    for (int frame = 0; frame < kBootFrames; ++frame) {
        const GameManager* game = GameManager::instance();
        if (game != nullptr && (game->CurrentStage() != nullptr || !game->dataError().empty())) {
            break;
        }
        app.StepFrame();
    }
    const GameManager* game = GameManager::instance();
    // Without sound tables the rows below would mean nothing, so the check ends with this one
    // problem.
    if (game == nullptr || !game->dataError().empty()) {
        report.Problem("Table/Table_Stage.csv", "",
                       game != nullptr ? game->dataError() : "the game did not start");
        return report.count();
    }
    const DataManager& data = *DataManager::instance();
    // Stage numbers start at 1 and include MaxStageCount() itself; a gap in the numbering is
    // reported and the loop goes on.
    for (int row = 1; row <= data.MaxStageCount(); ++row) {
        if (const StageData* stage = data.GetStageData(row)) {
            ValidateStage(row, *stage, report);
        } else {
            report.Problem("Table/Table_Stage.csv", "", fmt::format("no row for stage {}", row));
        }
    }
    ValidateShotTemplates(report);
    // Shutdown destroys the scene, so it waits until the last template has been built and checked.
    app.Shutdown();
    return report.count();
}

}  // namespace longshot
