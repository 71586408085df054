// Mesh text of any content: InitMesh succeeds or says why, and drawing walks what it built.
#include <vector>

#include "FuzzSupport.h"
#include "foundation/RenderWireframe.h"
#include "render/Camera.h"
#include "render/LineDrawer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::Engine& engine = ov::fuzz::FuzzEngine();
    // Kept from one input to the next, so every InitMesh also has to replace whatever the previous
    // text left.
    static RenderWireframe* wireframe = engine.scene().CreateObject("Wireframe")->AddComponent<RenderWireframe>();
    static ov::Camera* camera = engine.scene().CreateObject("Camera")->AddComponent<ov::Camera>();
    std::string error;
    // The result is not looked at: a mesh that failed halfway is drawn as well.
    wireframe->InitMesh(ov::fuzz::Text(data, size), &error);
    std::vector<ov::WorldLine> lines;
    ov::LineDrawer drawer(nullptr, {camera}, {320, 180}, &lines);
    wireframe->OnCameraRender(drawer, drawer.Cameras());
    // One line per corner of each full triangle: 5 corners give 5 / 3 * 3 = 3 lines.
    if (lines.size() != wireframe->m_lineVertices.size() / 3 * 3) __builtin_trap();
    return 0;
}
