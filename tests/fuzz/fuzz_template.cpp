// Template files of any content: each either instantiates or yields nothing with a log line.
#include <fstream>

#include "FuzzSupport.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::Engine& engine = ov::fuzz::FuzzEngine();
    const auto file = ov::fuzz::FuzzDir() / "assets" / "Fuzz" / "T.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    engine.templates().ClearCache();
    if (ov::GameObject* o = engine.templates().Instantiate("Fuzz/T", engine.scene())) engine.scene().Destroy(o);
    engine.Frame(1.0f / 120.0f);  // runs what was created once, and the deferred destroys
    return 0;
}
