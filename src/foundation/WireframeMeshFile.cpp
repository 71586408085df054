/*
 * Turns a resource name into a drawn mesh in a single pass at start. The checks run from cheap to
 * costly: a component to receive the mesh, a resolvable path, a regular file, its size, and only
 * then the read and the parse by InitMesh. Each failed check logs and returns, leaving the
 * RenderWireframe as it was.
 */
#include "foundation/WireframeMeshFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "base/Log.h"
#include "foundation/RenderWireframe.h"
#include "templates/TemplateLibrary.h"
#include "templates/TypeRegistry.h"

void WireframeMeshFile::OnStart() {
    const std::string what = "WireframeMeshFile: mesh \"" + mesh + "\" ";
    RenderWireframe* wireframe = gameObject().GetComponent<RenderWireframe>();
    if (!wireframe) {
        ov::Log::Info(what + "has no RenderWireframe on " + gameObject().Path() + " to draw it");
        return;
    }
    const std::filesystem::path file = ov::Engine::Get().templates().ResolveFile(mesh, ".obj");
    if (file.empty()) {
        ov::Log::Info(what + "is malformed or leaves the assets folder");
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        ov::Log::Info(what + "cannot be read (" + file.string() + ")");
        return;
    }
    // A file of exactly 8388608 bytes still passes.
    if (size > kMaxBytes) {
        ov::Log::Info(what + "is larger than " + std::to_string(kMaxBytes) + " bytes (" + file.string() + ")");
        return;
    }
    // Binary mode keeps carriage returns; InitMesh trims them from its number tokens.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // InitMesh starts its error with "line N: ", which completes the "at".
    if (!wireframe->InitMesh(text.str(), &error)) ov::Log::Info(what + "(" + file.string() + ") at " + error);
}

OV_REGISTER_COMPONENT(WireframeMeshFile, [](ov::TypeBuilder<WireframeMeshFile>& t) {
    t.Field("mesh", &WireframeMeshFile::mesh);
});
