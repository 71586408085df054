// Driver lines of any content: each answers one JSON object, and none runs away. Frames advance
// the clock only, so that the longest allowed wait costs a moment.
#include <cstdlib>
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Driver.h"
#include "engine/EventJournal.h"
#include "data/JsonDocument.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace {

// A small tree whose transforms are not all the identity: a moved, turned and stretched parent
// with a child under it, so that `dump` composes world positions, rotations and scales.
void BuildScene(ov::Scene& scene) {
    ov::GameObject* canvas = scene.CreateObject("Main Canvas");
    scene.CreateObject("Login Status", canvas);
    ov::GameObject* ship = scene.CreateObject("Ship");
    ship->SetLocalPosition({3.5f, -2.0f, 0.0f});
    ship->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    ship->SetLocalScale({2.0f, 0.5f, 1.0f});
    ov::GameObject* flame = scene.CreateObject("Flame", ship);
    flame->SetLocalPosition({-1.0f, 0.25f, 0.0f});
    flame->SetLocalEulerAngles({0.0f, 0.0f, -120.0f});
    flame->SetLocalScale({-1.0f, 3.0f, 1.0f});
}

// The journal gets one event of every kind made from the input's words after its first line (the
// driver line), so that `events` writes out text, numbers and lists the fuzzer chose. Emptied
// first: each input stands alone.
void RecordEventsOf(ov::EventJournal& journal, const std::string& material) {
    journal.Drain();
    if (material.empty()) return;
    std::vector<std::string> words;
    std::istringstream in(material);
    for (std::string w; in >> w;) words.push_back(w);
    const std::string first = words.empty() ? std::string() : words[0];
    const double number = words.size() > 1 ? std::strtod(words[1].c_str(), nullptr) : 0.0;
    journal.Record("sound", {{"name", first}, {"action", "play"}, {"muted", words.size() % 2 == 0}});
    journal.Record("music", {{"name", material}, {"action", "stop"}, {"muted", false}});
    journal.Record("haptic", {{"intensity", number}, {"sharpness", -number}});
    journal.Record("toast", {{"text", material}});
    journal.Record("analytics", {{"name", first}, {"params", ov::EventValue::Strings(words)}, {first, number}});
    journal.Record("service", {{"name", first}, {"args", ov::EventValue::Strings(words)}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ov::Engine& engine = ov::fuzz::FuzzEngine();
    static ov::Driver driver(engine, [&engine] {
        ov::Time& t = engine.time();
        t.unscaledTime += 1.0 / 120.0;
        t.time += 1.0 / 120.0;
        ++t.frameCount;
    });
    static bool built = [&] {
        BuildScene(engine.scene());
        return true;
    }();
    (void)built;
    const std::string input = ov::fuzz::Text(data, size);
    // One line, as the driver reads them; "quit" would only end this process's loop.
    const size_t end = input.find('\n');
    RecordEventsOf(engine.journal(), end == std::string::npos ? std::string() : input.substr(end + 1));
    const std::string answer = driver.Execute(input.substr(0, end));
    if (!answer.empty()) {
        const ov::JsonDocument json = ov::JsonDocument::Parse(answer);
        if (!json.IsValid() || !json.Root().IsObject() || !json.Root().Get("ok").IsBool()) __builtin_trap();
    }
    return 0;
}
