#pragma once
// Hands the mesh text of a file under assets/ ("Meshes/Gem" is assets/Meshes/Gem.obj) to the
// RenderWireframe of its object when it starts. A file that is missing, leaves the assets folder,
// is too large or is broken gives one log line naming it and where, and no mesh.
#include <string>

#include "scene/Component.h"
#include "templates/ComponentType.h"

class WireframeMeshFile : public ov::Component {
    OV_COMPONENT(WireframeMeshFile)
public:
    /// Mesh files larger than this are refused unread.
    static constexpr size_t kMaxBytes = 8u << 20;

    /// Resource path of the mesh text, without the ".obj".
    std::string mesh;

protected:
    void OnStart() override;
};
