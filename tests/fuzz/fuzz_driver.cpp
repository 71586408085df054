// Driver lines of any content: each answers one JSON object, and none runs away. Frames advance
// the clock only, so that the longest allowed wait costs a moment.
#include "FuzzSupport.h"
#include "app/Driver.h"
#include "data/JsonDocument.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::Engine& engine = ov::fuzz::FuzzEngine();
    static ov::Driver driver(engine, [&engine] {
        ov::Time& t = engine.time();
        t.unscaledTime += 1.0 / 120.0;
        t.time += 1.0 / 120.0;
        ++t.frameCount;
    });
    static bool built = [&] {
        ov::GameObject* canvas = engine.scene().CreateObject("Main Canvas");
        engine.scene().CreateObject("Login Status", canvas);
        return true;
    }();
    (void)built;
    std::string input = ov::fuzz::Text(data, size);
    // One line, as the driver reads them; "quit" would only end this process's loop.
    input = input.substr(0, input.find('\n'));
    const std::string answer = driver.Execute(input);
    if (!answer.empty()) {
        const ov::JsonDocument json = ov::JsonDocument::Parse(answer);
        if (!json.IsValid() || !json.Root().IsObject() || !json.Root().Get("ok").IsBool()) __builtin_trap();
    }
    return 0;
}
