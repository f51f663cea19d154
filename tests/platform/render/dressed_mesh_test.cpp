// Palettes dressing composite meshes, and pieces with triangles of their own, as the frame's
// moving batch receives them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/render/frame_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"
#include "platform/storage/temp_folder.h"

namespace platform::render {
namespace {

// Meshes/Dressed: four boxes (swatch 0; swatch 2 on a half-grey piece; no swatch; swatch 5, which
// the three-pixel palettes lack, on a piece of (1, 1, 0.5)) and a ridge of two triangles at x = 10
// in swatch 1, which is not flat. PaletteA is red, green, blue; PaletteB yellow, cyan, magenta.
class DressedMeshTest : public ::testing::Test {
  protected:
    // Resource names such as "Meshes/Dressed" are looked up under this root. Tests that write
    // their own meshes point it at a temporary folder, and this call sets it back for the next
    // test.
    void SetUp() override { resources::SetRoot(TEST_FIXTURES); }

    MeshRenderer* AddPerson(const std::string& palette) {
        auto* renderer = runtime.scene().CreateObject("Person")->AddComponent<MeshRenderer>();
        renderer->mesh = "Meshes/Dressed";
        // Only red is halved, so 0x80 in the lowest byte of an expected colour shows that the
        // material was multiplied in.
        renderer->material.color = {0.5f, 1, 1, 1};
        renderer->material.palette = palette;
        return renderer;
    }

    // The batch's part of flat meshes or of the others.
    static const BatchPart& PartOf(const MeshBatch& batch, bool flat) {
        const auto it = std::find_if(batch.parts.begin(), batch.parts.end(),
                                     [&](const BatchPart& part) { return part.flatShaded == flat; });
        EXPECT_NE(it, batch.parts.end());
        // A failed EXPECT does not stop the test, so a missing part falls back to the first one
        // rather than dereferencing end().
        return it != batch.parts.end() ? *it : batch.parts.at(0);
    }

    // The colour of piece `index` of the `person`-th dressed figure: its boxes in the flat part,
    // its ridge in the other.
    static uint32_t PieceColor(const MeshBatch& batch, int person, int index) {
        // Figures follow one another in the batch, each with four boxes in the flat part and four
        // ridge vertices in the other. Piece 2 of person 1 therefore starts 1 x 4 + 2 = 6 boxes
        // in, and that person's ridge starts at vertex 4. The piece's first vertex stands for its
        // colour.
        const size_t box = ShapeData(Shape::Box).vertices.size();
        const size_t at =
            index < 4 ? static_cast<size_t>(person * 4 + index) * box : static_cast<size_t>(person) * 4;
        return PartOf(batch, index < 4).vertices.at(at).color;
    }

    Runtime runtime;
    SceneCollector collector;
};

TEST_F(DressedMeshTest, PiecesTakeTheirSwatchOfThePaletteAndPeopleInDifferentPalettesShareTheirParts) {
    log::Capture capture;
    AddPerson("Textures/PaletteA.png");
    AddPerson("Textures/PaletteB.png");
    AddPerson("");
    // The first of two collections; the second one must not report the missing swatch again.
    collector.Collect(100, 100);
    const MeshBatch& batch = collector.Collect(100, 100).moving;
    ASSERT_EQ(batch.parts.size(), 2u);  // the boxes and the ridge

    // Colours are packed with alpha in the top byte, then blue, green and red. Half red alone is
    // therefore 0xff000080.
    EXPECT_EQ(PieceColor(batch, 0, 0), 0xff000080u);  // material (0.5, 1, 1) x red
    EXPECT_EQ(PieceColor(batch, 0, 1), 0xff800000u);  // x blue x half grey
    EXPECT_EQ(PieceColor(batch, 0, 2), 0xffffff80u);  // no swatch: the material's colour
    // The piece's (1, 1, 0.5) times the material's (0.5, 1, 1) is (0.5, 1, 0.5), which packs to
    // 0xff80ff80.
    EXPECT_EQ(PieceColor(batch, 0, 3), 0xff80ff80u);  // a swatch the palette lacks: its own colour
    EXPECT_EQ(PieceColor(batch, 0, 4), 0xff00ff00u);  // the triangles, x green
    EXPECT_EQ(PieceColor(batch, 1, 0), 0xff00ff80u);  // x yellow
    EXPECT_EQ(PieceColor(batch, 1, 4), 0xffffff00u);  // x cyan
    EXPECT_EQ(PieceColor(batch, 2, 0), 0xffffff80u);  // no palette
    // The missing swatch is reported once for each palette, however many frames draw it.
    EXPECT_EQ(capture.Count(log::Level::Error), 2);
    EXPECT_TRUE(capture.Contains("PaletteA.png' has 3 swatches; a mesh asks for swatch 5"));
}

TEST_F(DressedMeshTest, APaletteThatCannotBeReadIsReportedOnceAndPiecesKeepTheirOwnColour) {
    for (const char* palette : {"Textures/Absent.png", "Textures/NotAPalette.png"}) {
        SCOPED_TRACE(palette);
        // A fresh capture for each palette, so that the count below covers this one alone.
        log::Capture capture;
        MeshRenderer* person = AddPerson(palette);
        collector.Collect(100, 100);
        const MeshBatch& batch = collector.Collect(100, 100).moving;
        // With no palette to read, the first piece shows just the material's colour.
        EXPECT_EQ(PieceColor(batch, 0, 0), 0xffffff80u);
        EXPECT_EQ(PieceColor(batch, 0, 3), 0xff80ff80u);
        EXPECT_EQ(capture.Count(log::Level::Error), 1);
        EXPECT_TRUE(capture.Contains(std::string(palette) + "' cannot be read"));
        // Without this the next palette's figure would be person 1, and the checks above, which
        // read person 0, would look at the old one.
        runtime.scene().DestroyImmediate(&person->sceneObject());
    }
}

TEST_F(DressedMeshTest, OwnTrianglesKeepTheirWindingAndTakeSmoothNormals) {
    std::string error;
    const std::shared_ptr<const Mesh> mesh = LoadMesh("Meshes/Dressed", error);
    ASSERT_TRUE(mesh) << error;
    const MeshData& ridge = mesh->pieces.at(4).data();
    EXPECT_EQ(ridge.indices, (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    const float half = std::sqrt(0.5f);
    // Vertices 0 and 3 belong to one slope each and keep its normal, leaning 45 degrees outwards.
    // Vertices 1 and 2 are in both triangles, so the sideways parts cancel and the normal points
    // straight up.
    const Vec3 expected[] = {{-half, half, 0}, {0, 1, 0}, {0, 1, 0}, {half, half, 0}};
    for (size_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(glm::distance(ridge.vertices.at(v).normal, expected[v]), 0, 1e-5f);
    }

    EXPECT_FALSE(ridge.flatShaded);
    EXPECT_TRUE(mesh->pieces.at(0).data().flatShaded);  // a box
    AddPerson("");
    const BatchPart& part = PartOf(collector.Collect(100, 100).moving, false);
    ASSERT_EQ(part.vertices.size(), 4u);
    EXPECT_EQ(part.vertices[3].position, Vec3(11, 0, 1));  // the piece's position applies
    // The ridge faces the sun (straight above, as there is none) and is the last sunlit caster.
    const auto sunlitEnd =
        part.indices.begin() + static_cast<std::ptrdiff_t>(part.firstCasterIndex + part.casterIndexCount);
    // Two triangles make six indices. The ridge is the only piece in this part, so its vertices
    // start at 0 and its indices can be compared without an offset.
    const std::vector<uint32_t> last(sunlitEnd - 6, sunlitEnd);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(last[i], ridge.indices[i]);
    }
}

TEST_F(DressedMeshTest, OwnTrianglesMayBringTheirUvsAndOthersKeepTheShapes) {
    testing_support::TempFolder folder;
    resources::SetRoot(folder.path());
    testing_support::WriteFile(folder / "Meshes/Sign.json", R"({"pieces": [{"shape": "Triangles",
        "vertices": [[0, 0, 0], [0, 1, 0], [2, 0, 0]], "uvs": [[0.25, 0.5], [0.25, 0.75], [3, 0.5]],
        "triangles": [[0, 1, 2]]}, {"shape": "Triangles", "vertices": [[0, 0, 0], [0, 1, 0], [2, 0, 0]],
        "triangles": [[0, 1, 2]]}]})");
    std::string error;
    const std::shared_ptr<const Mesh> mesh = LoadMesh("Meshes/Sign", error);
    ASSERT_TRUE(mesh) << error;
    // The 3 lies outside 0 to 1 on purpose: it has to come through neither clamped nor wrapped.
    const Vec2 given[] = {{0.25f, 0.5f}, {0.25f, 0.75f}, {3, 0.5f}};
    for (size_t v = 0; v < 3; ++v) {
        EXPECT_EQ(mesh->pieces.at(0).data().vertices.at(v).uv, given[v]);
        // The second piece gives no uvs, so its vertices get (0, 0).
        EXPECT_EQ(mesh->pieces.at(1).data().vertices.at(v).uv, Vec2(0));
    }
    AddPerson("")->mesh = "Meshes/Sign";
    const BatchPart& part = collector.Collect(100, 100).moving.parts.at(0);
    // The first piece's third vertex, to show that the uvs reach the batch and not just the loaded
    // mesh.
    EXPECT_EQ(part.vertices.at(2).uv, Vec2(3, 0.5f));
}

TEST_F(DressedMeshTest, APieceMayStayOutOfTheShadowsOfItsCastingRenderer) {
    testing_support::TempFolder folder;
    resources::SetRoot(folder.path());
    testing_support::WriteFile(folder / "Meshes/Badge.json", R"({"pieces": [{"shape": "Box"},
        {"shape": "Box", "position": [0, 5, 0], "castShadows": false}]})");
    AddPerson("")->mesh = "Meshes/Badge";
    const MeshBatch& batch = collector.Collect(100, 100).moving;
    ASSERT_EQ(batch.parts.size(), 1u);
    // Both boxes are drawn, but only the first counts as a caster: one box's worth of indices
    // against two.
    EXPECT_EQ(batch.parts[0].casterIndexCount, ShapeData(Shape::Box).indices.size());
    EXPECT_EQ(batch.parts[0].indices.size(), 2 * ShapeData(Shape::Box).indices.size());
    // The casting box is centred on the origin and ends at 0.5. The raised one ends at 5 + 0.5 =
    // 5.5 and may widen only the bounds of what is drawn.
    EXPECT_FLOAT_EQ(batch.casterBounds.max.y, 0.5f);
    EXPECT_FLOAT_EQ(batch.bounds.max.y, 5.5f);
}

TEST_F(DressedMeshTest, BadTrianglesAreReportedWithTheFileAndPlace) {
    struct Case {
        // The inside of the second piece's JSON object; the braces are added when the file is
        // written.
        const char* piece;
        // What the log must say after the file's name. The path counts from zero, so the bad piece
        // is /pieces/1.
        const char* logged;
    };
    const Case cases[] = {
        {R"("shape": "Triangles", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [[0, 1, 3]])",
         "at /pieces/1/triangles/0/2: vertex 3 is not one of the piece's 3 vertices"},
        {R"("shape": "Triangles", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [[2, -1, 0]])",
         "at /pieces/1/triangles/0/1: vertex -1 is not one"},
        {R"("shape": "Triangles", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [[0, 1]])",
         "at /pieces/1/triangles/0: expected three vertex indices"},
        {R"("shape": "Triangles", "vertices": [[0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [[0, 1, 2]])",
         "at /pieces/1/vertices/0: expected a list of 3 numbers"},
        {R"("shape": "Triangles", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]])",
         "at /pieces/1: a Triangles piece needs \"vertices\" and \"triangles\""},
        {R"("shape": "Triangles", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uvs": [[0, 0]],
             "triangles": [[0, 1, 2]])",
         "at /pieces/1/uvs: expected one uv for each of the piece's 3 vertices, not 1"},
        {R"("shape": "Box", "vertices": [[0, 0, 0]])", "at /pieces/1: only a Triangles piece has"},
        {R"("shape": "Box", "uvs": [[0, 0]])", "at /pieces/1: only a Triangles piece has"},
        {R"("shape": "Box", "swatch": -2)", "at /pieces/1/swatch: expected -1 or a swatch number"},
    };
    testing_support::TempFolder folder;
    resources::SetRoot(folder.path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].piece);
        // A name of its own for each case, so that no case can be answered by a mesh loaded for an
        // earlier one.
        const std::string name = "Meshes/Bad" + std::to_string(i);
        testing_support::WriteFile(
            folder / (name + ".json"),
            std::string(R"({"pieces": [{"shape": "Box"}, {)") + cases[i].piece + "}]}");
        log::Capture capture;
        auto* renderer = runtime.scene().CreateObject("Person")->AddComponent<MeshRenderer>();
        renderer->mesh = name;
        // The first piece is a valid box, yet nothing is drawn: one bad piece rejects the whole
        // mesh.
        EXPECT_TRUE(collector.Collect(100, 100).moving.parts.empty());
        EXPECT_TRUE(capture.Contains("Bad" + std::to_string(i) + ".json " + cases[i].logged));
        EXPECT_EQ(capture.Count(log::Level::Error), 1);
        // A renderer left in the scene would be collected again in the next case.
        runtime.scene().DestroyImmediate(&renderer->sceneObject());
    }
}

}  // namespace
}  // namespace platform::render
