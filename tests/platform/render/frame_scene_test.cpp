/*
 * Checks what SceneCollector gathers from a scene for drawing: batches of geometry, the order and
 * grouping of their triangles, shadow casters and cameras. Tests fill the fixture's Runtime with
 * objects, call Collect, and read moving geometry from the FrameScene it returns and static
 * geometry from staticBatch(). A test that changes an object collects again before it looks at the
 * batches. Expected values come from the positions set and from the vertex and index counts of the
 * built-in shapes; the choice of main camera is asked of Camera directly.
 */
#include "platform/render/frame_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

class FrameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { resources::SetRoot(TEST_FIXTURES); }

    // The centre of each piece's vertices in a batch part that holds the given shapes in order.
    static std::vector<Vec3> PieceCentres(const BatchPart& part, const std::vector<Shape>& shapes) {
        std::vector<Vec3> centres;
        // Start of the current piece in the part's vertices. It moves on by each shape's vertex
        // count, so the shapes must be listed in the order in which the batch holds them.
        size_t first = 0;
        for (Shape shape : shapes) {
            Bounds bounds;
            const size_t count = ShapeData(shape).vertices.size();
            // The second condition keeps a wrong shape list from reading past the end; the count
            // check after the loop then reports it.
            for (size_t v = first; v < first + count && v < part.vertices.size(); ++v) {
                bounds.Add(part.vertices[v].position);
            }
            // The middle of the bounds rather than the mean of the vertices, which would lean
            // towards wherever a shape has more of them.
            centres.push_back((bounds.min + bounds.max) * 0.5f);
            first += count;
        }
        // The listed shapes must account for every vertex, otherwise the centres belong to other
        // pieces.
        EXPECT_EQ(first, part.vertices.size());
        return centres;
    }

    // The batch's part of flat meshes or of the others.
    static const BatchPart& PartOf(const MeshBatch& batch, bool flat) {
        const auto it = std::find_if(batch.parts.begin(), batch.parts.end(),
                                     [&](const BatchPart& part) { return part.flatShaded == flat; });
        // This does not end the test, hence the fallback to the first part below.
        EXPECT_NE(it, batch.parts.end());
        return it != batch.parts.end() ? *it : batch.parts.at(0);
    }

    Runtime runtime;
    SceneCollector collector;
};

TEST_F(FrameSceneTest, SkinnedPiecesFollowTheirBonesAndTheRestFollowTheRenderer) {
    SceneObject* person = runtime.scene().CreateObject("Person");
    person->transform().SetPosition({5, 0, 0});
    SceneObject* hip = runtime.scene().CreateObject("Hip", person);
    hip->transform().SetLocalPosition({0, 1, 0});
    SceneObject* head = runtime.scene().CreateObject("Head", hip);
    // Relative to the hip, so the head is at 1 + 0.7 = 1.7 in the world.
    head->transform().SetLocalPosition({0, 0.7f, 0});
    auto* renderer = person->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = "Meshes/Figure";
    renderer->material.color = {0.5f, 1, 1, 1};
    // The list is indexed by bone number; the null keeps the head at index 2.
    renderer->bones = {hip, nullptr, head};

    // The hip's box in the part of flat meshes, the head's sphere and the cylinder in the other.
    const std::vector<Shape> rounded = {Shape::Sphere, Shape::Cylinder};
    const FrameScene& frame = collector.Collect(100, 100);
    ASSERT_EQ(frame.moving.parts.size(), 2u);
    const std::vector<Vec3> hipBox = PieceCentres(PartOf(frame.moving, true), {Shape::Box});
    // The hip is at height 1, so its box is centred 0.1 above the bone.
    EXPECT_NEAR(hipBox[0].y, 1.1f, 1e-5f);
    EXPECT_NEAR(hipBox[0].x, 5.0f, 1e-5f);
    const BatchPart& part = PartOf(frame.moving, false);
    const std::vector<Vec3> centres = PieceCentres(part, rounded);
    EXPECT_NEAR(centres[0].y, 1.7f, 1e-5f);  // the head's
    EXPECT_NEAR(centres[1].y, 0.2f, 1e-5f);  // the renderer's own
    // The head's colour is the material's times the piece's: (0.5, 0.5, 0.5, 1).
    EXPECT_EQ(part.vertices[0].color, 0xff808080u);
    ASSERT_EQ(frame.movingCasterBoxes.size(), 1u);
    EXPECT_NEAR(frame.movingCasterBoxes[0].max.y, 1.85f, 1e-5f);  // the top of the head

    head->transform().SetLocalPosition({0.3f, 0.7f, 0});
    // Only the bone moved, by 0.3 along x, and the piece follows: 5 + 0.3 = 5.3.
    EXPECT_NEAR(PieceCentres(PartOf(collector.Collect(100, 100).moving, false), rounded)[0].x, 5.3f, 1e-5f);
    renderer->sharedMesh = "Box";  // a shape name is a mesh of one piece at the renderer
    const FrameScene& single = collector.Collect(100, 100);
    ASSERT_EQ(single.moving.parts.size(), 1u);
    EXPECT_NEAR(PieceCentres(single.moving.parts[0], {Shape::Box})[0].x, 5.0f, 1e-5f);
}

TEST_F(FrameSceneTest, StaticRenderersFormOneBatchRebuiltOnlyWhenOneChanges) {
    for (int i = 0; i < 3; ++i) {
        auto* r = runtime.scene().CreateObject("Wall")->AddComponent<MeshRenderer>();
        // Two plain boxes and one figure, which adds a box, a sphere and a cylinder. Only the
        // first box casts no shadow.
        r->mesh = i == 2 ? "Meshes/Figure" : "Box";
        r->isStatic = true;
        r->castShadows = i != 0;
    }
    auto* moving = runtime.scene().CreateObject("Crate")->AddComponent<MeshRenderer>();
    moving->mesh = "Box";
    const FrameScene& frame = collector.Collect(100, 100);
    const MeshBatch& batch = collector.staticBatch();
    ASSERT_EQ(batch.parts.size(), 2u);  // the flat boxes, and the figure's sphere and cylinder
    const size_t boxIndices = ShapeData(Shape::Box).indices.size();
    const size_t roundIndices =
        ShapeData(Shape::Sphere).indices.size() + ShapeData(Shape::Cylinder).indices.size();
    // The two walls and the figure's box make three flat boxes, of which two cast.
    EXPECT_EQ(PartOf(batch, true).indices.size(), 3 * boxIndices);
    EXPECT_EQ(PartOf(batch, true).casterIndexCount, 2 * boxIndices);
    EXPECT_EQ(PartOf(batch, false).indices.size(), roundIndices);
    EXPECT_EQ(PartOf(batch, false).casterIndexCount, roundIndices);
    // The crate is not static, so it is the one thing in the moving batch.
    ASSERT_EQ(frame.moving.parts.size(), 1u);
    EXPECT_EQ(frame.moving.parts[0].indices.size(), boxIndices);
    EXPECT_EQ(frame.movingCasterBoxes.size(), 1u);

    // The version stands for the batch's content: it must hold when nothing changes and when only
    // the crate moves, and change once a wall does.
    const uint64_t version = batch.version;
    collector.Collect(100, 100);
    EXPECT_EQ(collector.staticBatch().version, version);
    moving->transform().SetPosition({1, 2, 3});
    collector.Collect(100, 100);
    EXPECT_EQ(collector.staticBatch().version, version);
    // Three objects share this name; whichever is found, a static renderer has moved.
    runtime.scene().Find("Wall")->transform().SetPosition({0, 0, 1});
    collector.Collect(100, 100);
    EXPECT_NE(collector.staticBatch().version, version);
}

TEST_F(FrameSceneTest, TrianglesTheSunDoesNotReachComeAfterTheSunlitOnesAndTheCastersStayTogether) {
    SceneObject* sun = runtime.scene().CreateObject("Sun");
    sun->transform().SetEulerAngles({60, 0, 0});
    sun->AddComponent<Light>();
    for (const char* mesh : {"Box", "Sphere"}) {  // a caster, and one that casts no shadow
        auto* r = runtime.scene().CreateObject(mesh)->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->isStatic = true;
        r->castShadows = mesh == std::string("Box");
    }
    // A triangle is sunlit when any of its vertices faces the sun: a sphere's have some that do and
    // some that do not. The box is the batch's flat part, the sphere the other.
    const auto checkRuns = [&] {
        // Collects anew, so the static batch checked below is in step with the sun's present
        // direction.
        const Vec3 toLight = -collector.Collect(100, 100).light.direction;
        ASSERT_EQ(collector.staticBatch().parts.size(), 2u);
        for (const BatchPart& part : collector.staticBatch().parts) {
            SCOPED_TRACE(part.flatShaded);
            const Shape shape = part.flatShaded ? Shape::Box : Shape::Sphere;
            ASSERT_EQ(part.indices.size(), ShapeData(shape).indices.size());
            for (size_t i = 0; i < part.indices.size(); i += 3) {
                SCOPED_TRACE(i);
                bool sunlit = false;
                for (size_t k = 0; k < 3; ++k) {
                    // One vertex facing the sun is enough, so a triangle on the sphere's edge
                    // between light and dark counts as sunlit.
                    sunlit = sunlit || glm::dot(part.vertices[part.indices[i + k]].normal, toLight) > 0;
                }
                // The sunlit triangles are exactly those from firstSunlitIndex to the end of the
                // part.
                EXPECT_EQ(sunlit, i >= part.firstSunlitIndex);
                // The box is the only caster, so all of its triangles must lie in the caster run,
                // and none of the sphere's.
                EXPECT_EQ(part.flatShaded,
                          i >= part.firstCasterIndex && i < part.firstCasterIndex + part.casterIndexCount);
            }
        }
    };
    checkRuns();
    const BatchPart& part = PartOf(collector.staticBatch(), true);
    const auto sunlitCasterIndices = [](const BatchPart& p) {
        // The casters straddle the boundary: those in the dark come just before firstSunlitIndex,
        // the sunlit ones just after it. What lies between the boundary and the casters' end is
        // therefore both sunlit and casting.
        return p.firstCasterIndex + p.casterIndexCount - p.firstSunlitIndex;
    };
    // Two faces of two triangles with three indices each: 2 x 2 x 3 = 12.
    EXPECT_EQ(sunlitCasterIndices(part), 12u);  // the box's top and one side
    const uint64_t version = collector.staticBatch().version;
    sun->transform().SetEulerAngles({60, 45, 0});
    checkRuns();
    // No static renderer changed, but the turned sun lights other triangles, so the order of the
    // indices has to be worked out again.
    EXPECT_NE(collector.staticBatch().version, version);
    const BatchPart& turned = PartOf(collector.staticBatch(), true);
    // A third face is lit now: 3 x 2 x 3 = 18.
    EXPECT_EQ(sunlitCasterIndices(turned), 18u);  // and a side along x
}

TEST_F(FrameSceneTest, StaticGeometryIsOrderedNearToFarFromTheMainCameraWithFlatThingsLast) {
    SceneObject* eye = runtime.scene().CreateObject("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    // The boxes at z = 0, 10 and 20 are thus 10, 20 and 30 away, the plane 1 and the ground 40.
    eye->transform().SetPosition({0, 0, -10});
    const auto add = [&](const char* mesh, float z, Vec3 scale) {
        auto* r = runtime.scene().CreateObject("Thing")->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->isStatic = true;
        r->sceneObject().transform().SetPosition({0, 0, z});
        r->sceneObject().transform().SetLocalScale(scale);
    };
    // Added out of order, so that the expected result cannot come from the order of creation.
    add("Box", 20, {1, 1, 1});
    add("Box", 30, {40, 1, 40});  // ground: ten times as wide as it is tall
    add("Plane", -9, {1, 1, 1});
    add("Box", 0, {1, 1, 1});
    // Nine times as wide as tall is still short of flat, so this one is sorted by distance among
    // the upright boxes.
    add("Box", 10, {9, 1, 1});  // a wall lying on its side, not quite flat
    collector.Collect(100, 100);
    const std::vector<Vec3> centres = PieceCentres(
        collector.staticBatch().parts.at(0), {Shape::Box, Shape::Box, Shape::Box, Shape::Plane, Shape::Box});
    // The plane is the nearest of all but comes after every upright box; the flat things are then
    // near to far among themselves.
    const float expected[] = {0, 10, 20, -9, 30};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_FLOAT_EQ(centres[i].z, expected[i]) << i;
    }
}

TEST_F(FrameSceneTest, StaticRenderersClusterByCellOfTheGroundAndEachMovingRendererIsAClusterOfItsOwn) {
    SceneObject* sun = runtime.scene().CreateObject("Sun");
    sun->transform().SetEulerAngles({60, 0, 0});
    sun->AddComponent<Light>();
    const auto add = [&](Vec3 position, bool isStatic) {
        auto* r = runtime.scene().CreateObject("Thing")->AddComponent<MeshRenderer>();
        r->mesh = "Box";
        r->isStatic = isStatic;
        r->sceneObject().transform().SetPosition(position);
    };
    add({1, 0, 1}, true);
    // Created between the two boxes that share a cell, so grouping them means changing the order.
    add({100, 0, 1}, true);  // cells away
    add({3, 0, 2}, true);    // in the first one's cell
    add({0, 0, 5}, false);
    add({50, 0, 5}, false);
    const FrameScene& frame = collector.Collect(100, 100);
    // Each run of the part is its clusters' stretches, one after another, and each cluster's box is
    // the box round its renderers' unit boxes (at `xs`, of `sizes` in all).
    const auto checkClusters = [](const BatchPart& part, const std::vector<std::vector<float>>& xs,
                                  const std::vector<Vec3>& sizes) {
        ASSERT_EQ(part.clusters.size(), xs.size());
        // Where each of the four runs ends: triangles in the dark that cast nothing, casters in
        // the dark, sunlit casters, and sunlit triangles that cast nothing.
        const size_t runEnds[] = {part.firstCasterIndex, part.firstSunlitIndex,
                                  part.firstCasterIndex + part.casterIndexCount, part.indices.size()};
        size_t runStart = 0;
        for (size_t r = 0; r < 4; ++r) {
            size_t next = runStart;
            for (const BatchCluster& cluster : part.clusters) {
                // Each cluster's stretch starts where the one before it ended, so a run has
                // neither gaps nor overlaps.
                EXPECT_EQ(cluster.runs[r].first, next) << "run " << r;
                next += cluster.runs[r].count;
            }
            // Together the stretches have to fill the run up to its end, or some triangles would
            // belong to no cluster.
            EXPECT_EQ(next, runEnds[r]) << "run " << r;
            runStart = runEnds[r];
        }
        for (size_t c = 0; c < xs.size(); ++c) {
            for (float x : xs[c]) {
                EXPECT_LE(part.clusters[c].bounds.min.x, x - 0.5f) << c;
                EXPECT_GE(part.clusters[c].bounds.max.x, x + 0.5f) << c;
            }
            // The checks above show that the box is wide enough along x, and this one that it is
            // no larger than needed.
            EXPECT_EQ(part.clusters[c].bounds.Size(), sizes[c]) << c;
        }
    };
    // Unit boxes at (1, 0, 1) and (3, 0, 2) span 0.5 to 3.5 along x and 0.5 to 2.5 along z, hence
    // the size (3, 1, 2).
    checkClusters(collector.staticBatch().parts.at(0), {{1, 3}, {100}}, {{3, 1, 2}, {1, 1, 1}});
    checkClusters(frame.moving.parts.at(0), {{0}, {50}}, {{1, 1, 1}, {1, 1, 1}});
}

TEST_F(FrameSceneTest, AMeshThatDoesNotResolveIsLoggedOnceAndDrawsNothing) {
    struct Case {
        const char* mesh;
        const char* logged;
    };
    for (const Case& c : {Case{"Meshes/Broken", "Broken.json at /pieces/1/shape: unknown shape 'Teapot'"},
                          Case{"Meshes/Missing", "mesh 'Meshes/Missing': no such resource"}}) {
        SCOPED_TRACE(c.mesh);
        // Made anew for each case, so that the count of errors starts from zero.
        log::Capture capture;
        auto* r = runtime.scene().CreateObject("Thing")->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        EXPECT_TRUE(collector.Collect(100, 100).moving.parts.empty());
        // A second frame with the same bad mesh, which must not add another error.
        collector.Collect(100, 100);
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(capture.Count(log::Level::Error), 1);
        runtime.scene().DestroyImmediate(&r->sceneObject());
    }
}

TEST_F(FrameSceneTest, TheMainCameraIsTheTaggedOneElseTheFirstByDepth) {
    auto* a = runtime.scene().CreateObject("A")->AddComponent<Camera>();
    auto* b = runtime.scene().CreateObject("B")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = 1;
    // Neither camera is tagged yet, so the lower depth wins: 1 before 2.
    EXPECT_EQ(Camera::main(), b);
    a->sceneObject().SetTag("MainCamera");
    // The tag outweighs depth, as this camera still has the higher one.
    EXPECT_EQ(Camera::main(), a);
    a->sceneObject().SetActive(false);
    // An inactive object's camera does not count, tagged or not, so the choice falls back to
    // depth.
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{b});
}

// A stage camera on every layer but 8, and two cameras of layer 8 drawing into interface elements.
TEST_F(FrameSceneTest, CamerasIntoInterfaceElementsTakeTheirRectanglesAndLeaveTheShadowsToTheScreen) {
    auto* stage = runtime.scene().CreateObject("Stage")->AddComponent<Camera>();
    stage->cullingMask = ~LayerBit(8);
    SceneObject* first = runtime.scene().CreateObject("FirstSlot");
    SceneObject* second = runtime.scene().CreateObject("SecondSlot");
    SceneObject* hidden = runtime.scene().CreateObject("HiddenSlot");
    const auto portrait = [&](SceneObject* slot, Vec4 rect) {
        auto* camera = runtime.scene().CreateObject("Portrait")->AddComponent<Camera>();
        camera->targetRect = slot;
        camera->cullingMask = LayerBit(8);
        camera->rect = rect;
        camera->depth = -1;  // orders it only among cameras of the same element
        return camera;
    };
    // Created in another order than the elements are listed, to show that the cameras come out in
    // the order of the elements.
    portrait(second, {0, 0, 1, 1});
    portrait(first, {0, 0, 0.5f, 1});
    portrait(hidden, {0, 0, 1, 1});
    DrawList2D interface;
    // Each entry gives the slot, two opposite corners of its rectangle and the number its camera
    // must report as interfaceQuad. The hidden slot has no entry.
    interface.elements = {{first, {10, 20}, {50, 100}, 1}, {second, {-20, 0}, {20, 30}, 3}};

    SceneObject* sun = runtime.scene().CreateObject("Sun");
    sun->transform().SetEulerAngles({60, 0, 0});
    sun->AddComponent<Light>();
    auto* figure = runtime.scene().CreateObject("Figure")->AddComponent<MeshRenderer>();
    figure->mesh = "Box";
    figure->layer = 8;
    // Far below everything else, so that it would show in the caster bounds if it were counted
    // there.
    figure->sceneObject().transform().SetPosition({0, -1000, 0});
    auto* street = runtime.scene().CreateObject("Street")->AddComponent<MeshRenderer>();
    street->mesh = "Box";

    const FrameScene& frame = collector.Collect(200, 100, interface);
    ASSERT_EQ(frame.cameras.size(), 3u);  // the hidden slot's camera does not draw
    EXPECT_FALSE(frame.cameras[0].inInterface);
    EXPECT_EQ(frame.cameras[1].interfaceQuad, 1u);
    // The slot is 40 wide and 80 high, and the camera takes half its width: 0.5 x 40 = 20.
    EXPECT_EQ(frame.cameras[1].pixelRect, Vec4(10, 20, 20, 80));  // its rect, a fraction of the slot's
    EXPECT_EQ(frame.cameras[2].interfaceQuad, 3u);
    // From -20 to 20 is 40 wide; the part left of the screen is not cut off.
    EXPECT_EQ(frame.cameras[2].pixelRect, Vec4(-20, 0, 40, 30));  // past the screen's edge, whole
    // Exactly the stage camera's mask: the cameras of layer 8 add nothing to the shadows.
    EXPECT_EQ(frame.shadowLayers, ~LayerBit(8));

    // Parts by layer; only the street casts, and only it is in the shadow map's bounds.
    ASSERT_EQ(frame.moving.parts.size(), 2u);
    for (const BatchPart& part : frame.moving.parts) {
        // The street is on layer 0 and casts with all its indices, the figure on layer 8 with
        // none.
        EXPECT_EQ(part.casterIndexCount, part.layer == 0 ? part.indices.size() : 0u) << part.layer;
    }
    EXPECT_EQ(frame.movingCasterBoxes.size(), 1u);
    // The street's box reaches down to -0.5, while the figure would pull this to about -1000.
    EXPECT_GT(frame.moving.casterBounds.min.y, -1);
}

}  // namespace
}  // namespace platform::render
