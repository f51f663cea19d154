/*
 * Sets up two subjects for render measurements: the real game stepped into a stage, or a synthetic
 * street assembled object by object in a bare runtime. The street is pure arithmetic on loop
 * indices with no random numbers, so each build gives the same layout. Static pieces and people go
 * through small helpers, and a per-person component then moves the bodies as frames run. Building
 * the street runs no frame itself, while booting a stage steps the game until the stage exists.
 */
#include "stage_scene.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iterator>

#include "core/GameManager.h"
#include "data/UserDataManager.h"
#include "platform/net/reachability.h"
#include "platform/render/camera.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"
#include "stage/StageController.h"

namespace bench {
namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec3;
using platform::render::MeshRenderer;

// Walks a person round a circle, swinging arms and legs.
class Walker : public platform::Component {
  public:
    // The four limbs have no null check in OnFrame, so all must be set before the first frame
    // runs.
    Vec3 centre{0};
    float radius = 5;
    // In seconds, added to the game time, so it shifts both the place on the circle and the swing.
    float phase = 0;
    SceneObject* limbs[4] = {};  // left arm, right arm, left upper leg, right upper leg

  protected:
    void OnFrame() override {
        // The pose is worked out from the time alone, not accumulated, so the same game time gives
        // the same pose however many frames led up to it.
        const float t = static_cast<float>(platform::GameTime().time) + phase;
        // At 0.3 radians a second, a round takes about 21 seconds.
        const float angle = t * 0.3f;
        transform().SetPosition(centre + Vec3{std::cos(angle), 0, std::sin(angle)} * radius);
        // The minus sign turns the body's +z along the path: at angle 0 the walker stands at +x
        // and moves towards +z, with a yaw of 0.
        transform().SetEulerAngles({0, -glm::degrees(angle), 0});
        // Up to 30 degrees either way, a full swing about every 1.6 seconds. Each arm goes with
        // the opposite leg, hence the signs below.
        const float swing = std::sin(t * 4) * 30;
        limbs[0]->transform().SetLocalEulerAngles({swing, 0, 0});
        limbs[1]->transform().SetLocalEulerAngles({-swing, 0, 0});
        limbs[2]->transform().SetLocalEulerAngles({-swing, 0, 0});
        limbs[3]->transform().SetLocalEulerAngles({swing, 0, 0});
    }
};

// `mesh` serves both as the object's name and as the mesh to draw. The object is marked static
// once placed, and nothing here moves it afterwards.
void AddStatic(platform::Scene& scene, const char* mesh, Vec3 position, Vec3 scale, Color color) {
    SceneObject* object = scene.CreateObject(mesh);
    object->transform().SetPosition(position);
    object->transform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material.color = color;
    renderer->isStatic = true;
}

// `local` is the offset from the parent bone, so heights add up: the head is at 0.95 + 0.1 + 0.5 =
// 1.55 above the person's origin.
SceneObject* Bone(platform::Scene& scene, const char* name, SceneObject* parent, Vec3 local) {
    SceneObject* bone = scene.CreateObject(name, parent);
    bone->transform().SetLocalPosition(local);
    return bone;
}

// The game's body meshes, each with the palette of a kind that wears it; person i wears mesh i % 13
// in colourway i % 3.
constexpr const char* kPaletteOfMesh[] = {"BeachBabe", "BusinessMan", "Doctor",   "FireFighter", "Hobo",
                                          "HouseWife", "Pimp",        "Police",   "Sherriff",    "Punk",
                                          "RiotCop",   "RoadWorker",  "StreetMan"};

// A person on the game's skeleton (the rest pose of the person template).
void AddPerson(platform::Scene& scene, int index, Vec3 centre) {
    SceneObject* person = scene.CreateObject("Person");
    SceneObject* hip = Bone(scene, "Hip", person, {0, 0.95f, 0});
    SceneObject* spine = Bone(scene, "Spine", hip, {0, 0.1f, 0});
    SceneObject* head = Bone(scene, "Head", spine, {0, 0.5f, 0});
    SceneObject* leftArm = Bone(scene, "LeftArm", spine, {-0.19f, 0.44f, 0});
    SceneObject* leftForeArm = Bone(scene, "LeftForeArm", leftArm, {0, -0.29f, 0});
    SceneObject* rightArm = Bone(scene, "RightArm", spine, {0.19f, 0.44f, 0});
    SceneObject* rightForeArm = Bone(scene, "RightForeArm", rightArm, {0, -0.29f, 0});
    SceneObject* leftUpperLeg = Bone(scene, "LeftUpperLeg", hip, {-0.1f, -0.03f, 0});
    SceneObject* leftLowerLeg = Bone(scene, "LeftLowerLeg", leftUpperLeg, {0, -0.45f, 0});
    SceneObject* rightUpperLeg = Bone(scene, "RightUpperLeg", hip, {0.1f, -0.03f, 0});
    SceneObject* rightLowerLeg = Bone(scene, "RightLowerLeg", rightUpperLeg, {0, -0.45f, 0});
    auto* renderer = person->AddComponent<platform::render::SkinnedMeshRenderer>();
    constexpr int kMeshes = static_cast<int>(std::size(kPaletteOfMesh));
    // Person 14 wears mesh 1 in colourway 2, so Mesh_01 with BusinessMan_2.png. As 13 and 3 share
    // no factor, the pair first repeats at person 39, and all 30 people differ.
    const int mesh = index % kMeshes;
    renderer->sharedMesh = fmt::format("Meshes/People/Mesh_{:02d}", mesh);
    renderer->material.palette = fmt::format("Textures/People/{}_{}.png", kPaletteOfMesh[mesh], index % 3);
    // Skinning refers to bones by index, so this order matters; it is the order in which they were
    // created above.
    renderer->bones = {hip,          spine,        head,         leftArm,       leftForeArm,  rightArm,
                       rightForeArm, leftUpperLeg, leftLowerLeg, rightUpperLeg, rightLowerLeg};
    auto* walker = person->AddComponent<Walker>();
    walker->centre = centre;
    // Radii cycle through 1.5, 2, 2.5 and 3, and the phases keep the walkers out of step.
    walker->radius = 1.5f + static_cast<float>(index % 4) * 0.5f;
    walker->phase = static_cast<float>(index) * 1.7f;
    walker->limbs[0] = leftArm;
    walker->limbs[1] = rightArm;
    walker->limbs[2] = leftUpperLeg;
    walker->limbs[3] = rightUpperLeg;
}

constexpr int kPeople = 30;

}  // namespace

// Adds to whatever the runtime's scene already holds; a second call would put another street on
// top of the first.
void BuildStreetScene(platform::Runtime& runtime, bool shadows) {
    platform::resources::SetRoot(GAME_RESOURCES);
    platform::Scene& scene = runtime.scene();

    SceneObject* eye = scene.CreateObject("SniperCamera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 12, -45});
    eye->transform().LookAt({0, 0, 0});
    auto* camera = eye->AddComponent<platform::render::Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.62f, 0.75f, 0.88f, 1};

    SceneObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<platform::render::Light>()->shadows = shadows;
    auto* settings = scene.CreateObject("RenderSettings")->AddComponent<platform::render::RenderSettings>();
    settings->fog = true;
    // Same colour as the background, so that distant things fade into it rather than stand out
    // against it. The street's centre, about 46.6 units from the camera, lies just past the fog's
    // start.
    settings->fogColor = camera->backgroundColor;
    settings->fogStartDistance = 40;
    settings->fogEndDistance = 140;

    AddStatic(scene, "Plane", {0, 0, 0}, {8, 1, 8}, {0.45f, 0.47f, 0.45f, 1});
    // Even indices go left and odd ones right; the integer division i / 2 gives both of a pair the
    // same z, from -32 to 31. Heights run from 6 to 15: building 3 gets 6 + 21 % 10 = 7. Its
    // centre is at half its height, to stand on the ground.
    for (int i = 0; i < 20; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float height = 6.0f + static_cast<float>((i * 7) % 10);
        AddStatic(
            scene, "Box", {side * 15, height / 2, static_cast<float>(i / 2) * 7 - 32}, {8, height, 6.5f},
            {0.75f - 0.03f * static_cast<float>(i % 5), 0.65f, 0.55f + 0.04f * static_cast<float>(i % 3), 1});
    }
    // Five pairs from z -28 to 28, each a post, a lamp head and a bench 5 units further on.
    for (int i = 0; i < 10; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = static_cast<float>(i / 2) * 14 - 28;
        AddStatic(scene, "Cylinder", {side * 9, 2, z}, {0.15f, 2, 0.15f}, {0.2f, 0.2f, 0.22f, 1});
        AddStatic(scene, "Sphere", {side * 9, 4.2f, z}, {0.5f, 0.5f, 0.5f}, {1, 0.95f, 0.7f, 1});
        AddStatic(scene, "Box", {side * 10, 0.25f, z + 5}, {2, 0.5f, 0.6f}, {0.5f, 0.32f, 0.2f, 1});
    }
    // Crates in five rows of four, x from -10.5 to -1.5 and z from -20 to 16.
    for (int i = 0; i < 20; ++i) {
        AddStatic(scene, "Box",
                  {static_cast<float>(i % 4) * 3 - 10.5f, 0.5f, static_cast<float>(i / 4) * 9 - 20},
                  {1, 1, 1}, {0.6f, 0.45f, 0.25f, 1});
    }
    // Four pairs of cars, each of two boxes: the body spans heights 0.2 to 1.0 and the cabin 1.0
    // to 1.6, so they meet without a gap.
    for (int i = 0; i < 8; ++i) {
        const float x = i % 2 == 0 ? -6.5f : 6.5f;
        const float z = static_cast<float>(i / 2) * 12 - 18;
        const Color paint{0.2f + 0.1f * static_cast<float>(i), 0.25f, 0.7f - 0.07f * static_cast<float>(i),
                          1};
        AddStatic(scene, "Box", {x, 0.6f, z}, {1.8f, 0.8f, 4.2f}, paint);
        AddStatic(scene, "Box", {x, 1.3f, z - 0.3f}, {1.6f, 0.6f, 2.2f}, paint);
    }
    // Circle centres form a grid of three columns and ten rows, 4 apart: person 29 gets x 4 and z
    // 16. The subtractions are done on integers, before the cast.
    for (int i = 0; i < kPeople; ++i) {
        AddPerson(scene, i, {static_cast<float>(i % 3 - 1) * 4.0f, 0, static_cast<float>(i / 3 - 5) * 4.0f});
    }
}

// The caller owns the app returned. Null means that the boot failed or that no stage appeared
// within 600 frames.
std::unique_ptr<longshot::GameApp> BootStage(int stageNo, bool shadows, bool inPlay) {
    platform::net::OverrideReachable(true);
    longshot::AppOptions options;
    options.headless = true;
    options.hideInterface = !inPlay;
    // The process id keeps benches running at once apart, and emptying the directory keeps saved
    // data of an earlier run from changing the start.
    options.userDir =
        std::filesystem::temp_directory_path() / ("longshot-bench-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.userDir);
    options.resourcesDir = GAME_RESOURCES;
    auto app = std::make_unique<longshot::GameApp>(options);
    if (!app->Boot()) {
        return nullptr;
    }
    // Set after the boot but before the first frame, as the stage is brought up during the frames
    // stepped below.
    longshot::UserDataManager::instance()->CurrentStageNo(stageNo);
    longshot::GameManager* gm = longshot::GameManager::instance();
    for (int frame = 0; frame < 600 && gm->CurrentStage() == nullptr; ++frame) {
        app->StepFrame();
    }
    longshot::StageController* stage = gm->CurrentStage();
    if (stage == nullptr) {
        return nullptr;
    }
    // Replaces the shadow setting of the first light found under the stage; a stage without one is
    // left as it is.
    if (auto* sun = stage->sceneObject().GetComponentInChildren<platform::render::Light>()) {
        sun->shadows = shadows;
    }
    if (inPlay) {
        // Play is entered only once the stage exists, and one frame is stepped so that the caller
        // does not get the app straight from the switch.
        gm->InGame();
        app->StepFrame();
    }
    return app;
}

}  // namespace bench
