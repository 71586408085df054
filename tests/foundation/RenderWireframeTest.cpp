// The wireframe renderer: mesh text of vertex and face lines turned into a corner list, and the
// three edges of every triangle drawn at the end of the frame, in the object's space, once for
// each camera of the frame that sees the object's layer.
#include "foundation/RenderWireframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "foundation/WireframeMeshFile.h"
#include "platform/render/RenderFixture.h"
#include "render/Camera.h"
#include "render/LineDrawer.h"
#include "render/LineMaterial.h"
#include "render/Renderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"

namespace ov::test {
namespace {

// The text is 31 bytes long, three vertex lines of 8 with their line ends and a face line of 7
// without one; the size in the log line below depends on it. Face lines count vertices from 1, the
// stored indices from 0.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3";
// The triangle's corners in the order the face line names them. A, B and C serve as expected
// values throughout, so they must change together with the text above.
const Vec3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};

class RenderWireframeTest : public RenderFrameFixture {
protected:
    // Each call creates another object in the same scene. A test that loops over cases has to
    // destroy the object of one row before the next, or its lines would be drawn along with the
    // next ones.
    RenderWireframe* Wireframe(Vec3 position = {}) {
        GameObject* o = Object("Wireframe", position);
        return o->AddComponent<RenderWireframe>();
    }
};

TEST_F(RenderWireframeTest, TheOneTriangleTextGivesThreeCornersAndDrawsItsThreeEdges) {
    RenderWireframe* w = Wireframe();
    ASSERT_TRUE(w->InitMesh(kTriangle));
    // The whole captured log is compared, so a second line logged during loading would fail the
    // test too.
    EXPECT_EQ(Log::TakeCaptured(), "获取模型数据成功！大小：31\n");
    // Corners hold positions, already looked up through the indices checked on the next line.
    EXPECT_EQ(w->m_lineVertices, (std::vector<Vec3>{A, B, C}));
    EXPECT_EQ(w->_facesVertNormUV, (std::vector<int32_t>{0, 1, 2}));
    Frame();
    const auto& drawn = renderer->LastFrameLines();
    ASSERT_EQ(drawn.size(), 3u);
    // The order matters as well as the set: each edge starts where the one before it ended, and
    // the third closes the triangle.
    const std::pair<Vec3, Vec3> expected[] = {{A, B}, {B, C}, {C, A}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].a, expected[i].first) << i;
        EXPECT_EQ(drawn[i].b, expected[i].second) << i;
    }
    // The edge from (0,0) to (1,0) runs along the screen row of the origin; white without a material.
    EXPECT_TRUE(Near(Pixel(170, 90), {1, 1, 1, 1})) << Describe(Pixel(170, 90));
    // Thirty rows away from that edge the picture keeps its background.
    EXPECT_TRUE(Near(Pixel(170, 60), kBackground));
}

TEST_F(RenderWireframeTest, TheTextRulesDecideWhatLoadsAndWhatFails) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        // The three sizes show how far loading came before it stopped. With "f 0 1 2" all three
        // indices are stored but no corner is, so corners are looked up only after the text is
        // read. With "f 1 2 4" the corners of 1 and 2 are already there when 4 fails. For
        // 4294967297, which is 2^32 + 1, only the two indices before it are stored; cut to 32 bits
        // it would have passed as vertex 1.
        size_t vertices, indices, corners;
        const char* error;  // a piece of the error
    } cases[] = {
        {"four blanks count as one", "v    0    0    0\nv 1    0 0\nv 0 1 0\nf    1 2    3", true, 3, 3, 3, ""},
        {"five blanks leave an empty token", "v 0     0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", false, 0, 0, 0, "line 1: \"\" is not a number"},
        {"faces before vertices", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0", true, 3, 3, 3, ""},
        {"a trailing blank on a face line", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 ", false, 3, 3, 0, "line 4: \"\" is not a vertex number"},
        {"extra coordinates are ignored", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nf 1 2 3", true, 3, 3, 3, ""},
        {"carriage returns at line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", true, 3, 3, 3, ""},
        {"other lines are ignored", "# a comment\no Tri\nvn 0 0 1\nvt 0 0\n v 9 9 9\n\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3",
         true, 3, 3, 3, ""},
        {"a vertex with two coordinates", "v 0 0\nf 1 1 1", false, 0, 0, 0, "line 1: a vertex needs three coordinates"},
        {"a coordinate that is no number", "v 0 x 0", false, 0, 0, 0, "line 1: \"x\" is not a number"},
        {"a decimal comma", "v 0,5 0 0", false, 0, 0, 0, "\"0,5\" is not a number"},
        {"a coordinate past the float range", "v 1e40 0 0", false, 0, 0, 0, "\"1e40\" is not a number"},
        {"signs and exponents", "v -1.5e0 +2 .5\nf 1 1 1", true, 1, 3, 3, ""},
        {"slashed face references", "v 0 0 0\nf 1/1/1 1/1/1 1/1/1", false, 1, 0, 0, "\"1/1/1\" is not a vertex number"},
        {"an index past the 32-bit range", "v 0 0 0\nf 1 1 4294967297", false, 1, 2, 0, "is not a vertex number"},
        {"index zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2", false, 3, 3, 0, "line 4: vertex 0 is not among the 3 vertices"},
        {"an index past the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 2 4", false, 3, 3, 2, "line 5: vertex 4 is not among"},
        {"a negative index", "v 0 0 0\nf -1 1 1", false, 1, 3, 0, "vertex -1 is not among"},
        {"empty text", "", true, 0, 0, 0, ""},
        {"vertices without faces", "v 0 0 0\nv 1 0 0", true, 2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh component for each row, so that no row can pass on what an earlier one left
        // behind.
        RenderWireframe* w = Wireframe();
        std::string error;
        EXPECT_EQ(w->InitMesh(c.text, &error), c.ok) << c.name << ": " << error;
        // An empty piece is found in any string, so this check says something only for rows that
        // name an error.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(w->_vertexArrayList.size(), c.vertices) << c.name;
        EXPECT_EQ(w->_facesVertNormUV.size(), c.indices) << c.name;
        EXPECT_EQ(w->m_lineVertices.size(), c.corners) << c.name;
        // Every row that loads with three vertices spells the same triangle, however oddly it is
        // written, so one expected corner list serves them all.
        if (c.ok && c.vertices == 3) {
            EXPECT_EQ(w->m_lineVertices, (std::vector<Vec3>{A, B, C})) << c.name;
        }
        engine->scene().Destroy(&w->gameObject());
    }
}

TEST_F(RenderWireframeTest, ASecondInitMeshReplacesTheFirstCompletely) {
    RenderWireframe* w = Wireframe();
    // This mesh is larger than the next in vertices, indices and corners, so anything kept from it
    // would show in the comparisons below.
    ASSERT_TRUE(w->InitMesh("v 5 5 5\nv 6 6 6\nv 7 7 7\nv 8 8 8\nf 1 2 3\nf 4 3 2"));
    ASSERT_TRUE(w->InitMesh(kTriangle));
    EXPECT_EQ(w->_vertexArrayList, (std::vector<Vec3>{A, B, C}));
    EXPECT_EQ(w->_facesVertNormUV, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(w->m_lineVertices, (std::vector<Vec3>{A, B, C}));
    // A broken text after a good one leaves no trace of the good one either.
    EXPECT_FALSE(w->InitMesh("v 1 2"));
    // Loading clears the old mesh before it reads the new text; the failure therefore leaves
    // nothing to draw, rather than the last good mesh.
    EXPECT_TRUE(w->m_lineVertices.empty());
    Frame();
    EXPECT_TRUE(renderer->LastFrameLines().empty());
}

TEST_F(RenderWireframeTest, AFourIndexFaceShiftsTheGroupingOfLaterCorners) {
    RenderWireframe* w = Wireframe();
    // Corners are taken in threes over the whole list, not face by face. The indices here are 0 1
    // 2 1 2: one full triangle, then two corners without a third.
    ASSERT_TRUE(w->InitMesh("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 2\nf 3"));
    EXPECT_EQ(w->m_lineVertices.size(), 5u);
    Frame();
    const auto& drawn = renderer->LastFrameLines();
    ASSERT_EQ(drawn.size(), 3u) << "the two corners left over are not drawn";
    // One more index fills the second group: 0 1 2 and 1 2 0.
    ASSERT_TRUE(w->InitMesh("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 2\nf 3 1"));
    Frame();
    const auto& six = renderer->LastFrameLines();
    ASSERT_EQ(six.size(), 6u);
    // The second triangle is the corners B C A, across the two face lines.
    EXPECT_EQ(six[3].a, B);
    // Edge 3 is the first of the second triangle, and edge 4 leads from C on to A, the corner that
    // the second face line added last.
    EXPECT_EQ(six[3].b, C);
    EXPECT_EQ(six[4].b, A);
}

TEST_F(RenderWireframeTest, LinesAreInTheObjectsSpaceOncePerCameraThatSeesItsLayer) {
    RenderWireframe* w = Wireframe({2, 1, 0});
    GameObject& o = w->gameObject();
    // Scale applies before position: the corner (1,0,0) becomes (2,0,0) and then (4,1,0), and
    // (0,1,0) becomes (2,3,0). The z scale of 1 leaves the flat triangle as it is.
    o.SetLocalScale({2, 2, 1});
    ASSERT_TRUE(w->InitMesh(kTriangle));
    Camera* second = Object("Second Camera")->AddComponent<Camera>();
    Camera* blind = Object("Blind Camera")->AddComponent<Camera>();
    struct Case {
        // Only the low five bits of the layer choose the mask bit, so 35 counts as 35 - 32 = 3.
        int layer;
        int blindMask;
        // Three edges for each camera whose mask has the layer's bit: two cameras give 6 and three
        // give 9. In the last row the mask lacks bit 3 while the object is on layer 4, so the
        // blind camera sees it after all.
        size_t segments;
    } cases[] = {
        {3, ~(1 << 3), 6},   // the blind camera lacks layer 3
        {35, ~(1 << 3), 6},  // layer 35 is bit 3
        {3, -1, 9},          // every camera sees it: drawn three times
        {4, ~(1 << 3), 9},
    };
    for (const Case& c : cases) {
        o.layer = c.layer;
        blind->cullingMask = c.blindMask;
        std::vector<WorldLine> record;
        // The drawer is built by hand with its cameras and a record of the world lines, so the
        // rows need no rendered frame and the camera list is exactly this one.
        LineDrawer lines(nullptr, {camera, second, blind}, {320, 180}, &record);
        w->OnCameraRender(lines, lines.Cameras());
        // Asserted, not expected, because the lines below index into the record.
        ASSERT_EQ(record.size(), c.segments) << "layer " << c.layer;
        EXPECT_EQ(record[0].a, Vec3(2, 1, 0));
        EXPECT_EQ(record[0].b, Vec3(4, 1, 0));
        // The second edge runs from B to C, so its end is the moved and scaled C.
        EXPECT_EQ(record[1].b, Vec3(2, 3, 0));
    }
}

TEST_F(RenderWireframeTest, TheMaterialsFirstPassColoursTheLinesAndDisablingStopsThem) {
    RenderWireframe* w = Wireframe();
    auto* material = Object("Line Material")->AddComponent<LineMaterial>();
    material->color = kRed;
    // The component only refers to the material, which belongs to another object and can be
    // destroyed on its own, as happens further down.
    w->m_LineMaterial = material;
    ASSERT_TRUE(w->InitMesh(kTriangle));
    Frame();
    EXPECT_TRUE(Near(Pixel(170, 90), kRed)) << Describe(Pixel(170, 90));
    // The recorded line carries the colour too, so a wrong colour can be told apart from a wrong
    // pixel.
    EXPECT_EQ(renderer->LastFrameLines()[0].color, kRed);
    w->SetEnabled(false);
    Frame();
    // Disabling keeps the mesh: the same three lines return below without another InitMesh.
    EXPECT_TRUE(renderer->LastFrameLines().empty());
    w->SetEnabled(true);
    Frame();
    EXPECT_EQ(renderer->LastFrameLines().size(), 3u) << "enabled again, it draws again, once";
    engine->scene().Destroy(&material->gameObject());
    Frame();  // destroyed at the end of this frame
    Frame();
    ASSERT_EQ(renderer->LastFrameLines().size(), 3u);
    EXPECT_EQ(renderer->LastFrameLines()[0].color, (Color{1, 1, 1, 1})) << "a material gone leaves white lines";
}

TEST_F(RenderWireframeTest, AMeshFileThatCannotBeUsedGivesOneLineNamingItAndNoMesh) {
    // One vertex and a face that asks for the second: readable as a file, refused as a mesh.
    WriteText(assets / "Meshes/Broken.obj", "v 0 0 0\nf 1 2 3\n");
    // The content is the good triangle, so only the place of the file can be the reason for
    // refusing it.
    WriteText(data.path() / "Outside.obj", kTriangle);
    struct Case {
        const char* mesh;
        const char* piece;
    } cases[] = {
        {"Meshes/Broken", "at line 2: vertex 2 is not among the 1 vertices"},
        {"Meshes/Missing", "cannot be read"},
        {"../Outside", "leaves the assets folder"},
    };
    for (const Case& c : cases) {
        RenderWireframe* w = Wireframe();
        // The path is set before the first frame, in which the file is loaded and the failure
        // logged.
        w->gameObject().AddComponent<WireframeMeshFile>()->mesh = c.mesh;
        // Emptied here so that the count below covers this row's frame alone.
        Log::TakeCaptured();
        Frame();
        const std::string log = Log::TakeCaptured();
        // Exactly one line has to name the mesh as it was written in the component.
        EXPECT_EQ(LinesMentioning(log, std::string("WireframeMeshFile: mesh \"") + c.mesh + "\""), 1) << log;
        EXPECT_NE(log.find(c.piece), std::string::npos) << log;
        // A further frame shows that the failed load leaves nothing to draw later either.
        Frame();
        EXPECT_TRUE(renderer->LastFrameLines().empty()) << c.mesh;
        engine->scene().Destroy(&w->gameObject());
    }
}

TEST_F(RenderWireframeTest, TheShippedWireframeSceneDrawsTheGem) {
    const std::filesystem::path shipped = ORVANTIS_SOURCE_ASSETS;
    // The scene and its mesh are copied into the test's own assets folder, since the engine under
    // test reads from there and not from the source tree.
    for (const char* file : {"Scenes/Wireframe.json", "Meshes/Gem.obj"}) {
        std::filesystem::create_directories((assets / file).parent_path());
        std::filesystem::copy_file(shipped / file, assets / file);
    }
    // The captured log is streamed into the message, so a failure says why the scene did not load.
    ASSERT_TRUE(engine->templates().InstantiateScene("Scenes/Wireframe", engine->scene())) << Log::TakeCaptured();
    Frame();
    Frame();
    EXPECT_EQ(renderer->LastFrameLines().size(), 60u) << "twenty triangles, three edges each: " << Log::TakeCaptured();
}

}  // namespace
}  // namespace ov::test
