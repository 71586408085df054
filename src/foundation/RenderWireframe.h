#pragma once
// Draws a triangle mesh as a wireframe at the end of every rendered frame, in its object's own
// space, for every camera of the frame that sees the object's layer. The mesh comes as text of
// vertex lines ("v x y z") and triangle face lines ("f 1 2 3", one-based), through InitMesh.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "render/LineMaterial.h"
#include "render/Renderer.h"
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Camera;
class LineDrawer;
}  // namespace ov

class RenderWireframe : public ov::Component {
    OV_COMPONENT(RenderWireframe)
public:
    /// What the lines are drawn with (pass 0); absent draws them white.
    ov::Handle<ov::LineMaterial> m_LineMaterial;
    /// Triangle corners in drawing order: each consecutive three make one triangle.
    std::vector<ov::Vec3> m_lineVertices;
    /// Vertex positions in the order of the text.
    std::vector<ov::Vec3> _vertexArrayList;
    /// Zero-based vertex indices in the order the face lines give them.
    std::vector<int32_t> _facesVertNormUV;

    /// Replaces the mesh with the one in _OBJDATA. False when the text is broken (a vertex with
    /// fewer than three coordinates, a token that is no number, an index outside the vertices),
    /// with the reason and its line in ERROR; the lists then keep what was added before.
    bool InitMesh(const std::string& _objData, std::string* error = nullptr);
    /// For each camera of the frame, in order, that sees this object's layer: DrawLines.
    void OnCameraRender(ov::LineDrawer& context, const std::vector<ov::Camera*>& cameras);
    /// The three edges of every whole triangle of the corner list, in the object's space.
    void DrawLines(ov::LineDrawer& lines);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ov::DrawerId drawer_ = 0;
};
