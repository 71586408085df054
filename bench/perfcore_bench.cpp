// The engine's core passes against bare code doing the same work, each ratio measured A/B
// interleaved in this one process (rounds alternate which side runs first; the median of the
// per-round ratios is printed):
//  - 300-object template instantiation against the same tree built in code through the scene;
//  - a physics step of 30 sections of 100 static fixtures (3,000) and a player body, against a
//    bare Box2D world with the same bodies, the same motion and a contact listener keeping the
//    same pair bookkeeping (begins, ends and a stay call per touching pair each step);
//  - in the shipped level 5, headless: the engine's physics step against the b2World::Step
//    inside it (Box2D's own profile of that very step), and the UI system's share of a frame of
//    the level's recorded trace (its input and widget passes timed again, on the same state,
//    after each frame that had no pointer or key event: both passes are then idempotent).
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchGame.h"
#include "BenchWorlds.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "base/Log.h"
#include "core/Gamemanager.h"
#include "input/Input.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Contact.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "templates/TypeRegistry.h"
#include "time/Time.h"
#include "ui/UISystem.h"

namespace {

namespace fs = std::filesystem;
using namespace ov;
using Clock = std::chrono::steady_clock;

double NanosSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Runs ROUNDS rounds of A and B (each returns nanoseconds per operation of its batch), the
/// first side alternating; the medians of A, of B and of the per-round ratio A / B.
struct Interleaved {
    double a = 0, b = 0, ratio = 0;
};
Interleaved RunInterleaved(int rounds, const std::function<double()>& runA, const std::function<double()>& runB) {
    std::vector<double> as, bs, ratios;
    for (int r = 0; r < rounds; ++r) {
        double a, b;
        if (r % 2 == 0) {
            a = runA();
            b = runB();
        } else {
            b = runB();
            a = runA();
        }
        as.push_back(a);
        bs.push_back(b);
        if (b > 0) ratios.push_back(a / b);
    }
    return {Median(as), Median(bs), Median(ratios)};
}

// ---------------------------------------------------------------------------------------------
// Template instantiation

class BenchMover : public Component {
    OV_COMPONENT(BenchMover)
    float speed = 1.5f;
    std::string label;
    Vec3 position{};

protected:
    void OnUpdate() override { position.x += speed * Time::Current().deltaTime; }
};

class BenchStepper : public Component {
    OV_COMPONENT(BenchStepper)
    float gain = 0.5f;
    float velocity = 0;

protected:
    void OnFixedUpdate() override { velocity = velocity * 0.99f + gain * Time::kFixedDelta; }
};

OV_REGISTER_COMPONENT(BenchMover, [](TypeBuilder<BenchMover>& t) {
    t.Field("speed", &BenchMover::speed).Field("label", &BenchMover::label);
});
OV_REGISTER_COMPONENT(BenchStepper, [](TypeBuilder<BenchStepper>& t) { t.Field("gain", &BenchStepper::gain); });

using bench::kTemplateObjects;
using bench::TemplateJson;

/// The tree the template describes, built by hand through the same scene calls.
GameObject* BuildInCode(Scene& scene) {
    auto root = scene.CreateDetached("Bench");
    root->AddComponent<BenchMover>()->speed = 2;
    int count = 1;
    for (int g = 0; g < 30; ++g) {
        auto group = scene.CreateDetached("Group " + std::to_string(g));
        group->SetLocalPosition({1, 2, 0});
        group->AddComponent<BenchStepper>()->gain = 0.25f;
        ++count;
        for (int l = 0; l < 9 && count < kTemplateObjects; ++l, ++count) {
            auto leaf = scene.CreateDetached("Leaf");
            leaf->SetLocalPosition({0.5f, 0, 0});
            leaf->SetLocalScale({2, 2, 1});
            auto* m = leaf->AddComponent<BenchMover>();
            m->speed = 1.5f;
            m->label = "leaf";
            scene.Attach(std::move(leaf), group.get());
        }
        scene.Attach(std::move(group), root.get());
    }
    return scene.Attach(std::move(root));
}

void TemplateRow(const fs::path& dir) {
    fs::create_directories(dir / "assets" / "Prefabs");
    std::ofstream(dir / "assets" / "Prefabs" / "Bench300.json") << TemplateJson();
    Engine engine(EngineConfig{dir / "data", dir / "assets", true});
    auto tpl = engine.templates().Load("Prefabs/Bench300");
    if (!tpl) {
        std::printf("instantiate 300 objects: the template did not load\n");
        return;
    }
    constexpr int kBatch = 20;
    auto batch = [&](const std::function<GameObject*()>& make) {
        std::vector<GameObject*> made;
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) made.push_back(make());
        const double ns = NanosSince(t0) / kBatch;
        for (GameObject* o : made) engine.scene().Destroy(o);
        engine.scene().FlushDestroyed();
        return ns;
    };
    const Interleaved r = RunInterleaved(
        41, [&] { return batch([&] { return engine.templates().Instantiate(*tpl, engine.scene()); }); },
        [&] { return batch([&] { return BuildInCode(engine.scene()); }); });
    std::printf("instantiate 300 objects: template %.1f us, built in code %.1f us, ratio %.2f\n", r.a / 1e3,
                r.b / 1e3, r.ratio);
}

// ---------------------------------------------------------------------------------------------
// A 3,000-fixture world

constexpr int kSections = 30;
constexpr int kFixturesPerSection = 100;
using bench::kSectionWidth;
using bench::Piece;
using bench::PlayerSpeed;

std::vector<Piece> SectionLayout() { return bench::SectionLayout(kFixturesPerSection); }

using bench::BareListener;

class ObstacleWatch : public Component {
    OV_COMPONENT(ObstacleWatch)
public:
    long touches = 0;

protected:
    void OnContactBegin(const Contact& c) override { touches += c.other != nullptr; }
    void OnContactStay(const Contact& c) override { touches += c.other != nullptr; }
    void OnContactEnd(const Contact& c) override { touches += c.other != nullptr; }
};

void FixturesRow(const fs::path& dir) {
    const auto layout = SectionLayout();
    // Bare.
    b2World bare(b2Vec2(0, -9.81f));
    BareListener listener;
    bare.SetContactListener(&listener);
    b2Body* bareplayer = bench::BuildBareSections(bare, kSections, layout);

    // Engine.
    fs::create_directories(dir / "physics");
    Engine engine(EngineConfig{dir / "physics", dir / "physics", true});
    PhysicsWorld* world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scene();
    GameObject* level = scene.CreateObject("Level");
    for (int s = 0; s < kSections; ++s) {
        GameObject* section = scene.CreateObject("Section" + std::to_string(s + 1), level);
        section->SetLocalPosition(Vec3(s * kSectionWidth, 0, 0));
        section->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        GameObject* group = nullptr;
        for (size_t i = 0; i < layout.size(); ++i) {
            if (i % 10 == 0) group = scene.CreateObject("Group" + std::to_string(i / 10), section);
            GameObject* o = scene.CreateObject("Block" + std::to_string(i), group);
            o->SetLocalPosition(Vec3(layout[i].x, layout[i].y, 0));
            o->AddComponent<BoxCollider2D>()->SetSize({layout[i].w, layout[i].h});
        }
    }
    GameObject* player = scene.CreateObject("Player");
    player->SetLocalPosition(Vec3(5, 0.4f, 0));
    auto* rb = player->AddComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb->SetUseAutoMass(true);
    player->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    auto* watch = player->AddComponent<ObstacleWatch>();
    world->Sync();
    if (world->BodyCount() != kSections + 1) std::printf("3000 fixtures: the sections did not make one body each\n");

    constexpr int kBatch = 200;
    long engineStep = 0, bareStep = 0;
    const Interleaved r = RunInterleaved(
        31,
        [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < kBatch; ++i) {
                rb->SetVelocity({PlayerSpeed(engineStep++), rb->velocity().y});
                world->PhysicsStep(Time::kFixedDelta);
            }
            return NanosSince(t0) / kBatch;
        },
        [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < kBatch; ++i) {
                bareplayer->SetLinearVelocity(b2Vec2(PlayerSpeed(bareStep++), bareplayer->GetLinearVelocity().y));
                bare.Step(Time::kFixedDelta, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
                listener.Dispatch();
            }
            return NanosSince(t0) / kBatch;
        });
    std::printf("3000 fixtures, engine / bare: %.2f (%.2f us vs %.2f us a step; %ld and %ld contact calls)\n", r.ratio,
                r.a / 1e3, r.b / 1e3, watch->touches, listener.calls);
}

// ---------------------------------------------------------------------------------------------
// Level 5 in the whole game

constexpr int kLevel = 5;
Application* g_app = nullptr;

bool Exec(const std::string& line) { return BenchExec(*g_app, "perfcore_bench", line); }

/// A fresh run of the level, just started: loaded the first time, rebuilt from scratch after.
void StartLevel() {
    static bool loaded = false;
    BenchStartLevel(*g_app, "perfcore_bench", kLevel, loaded);
}

void LevelPhysicsRow() {
    StartLevel();
    PhysicsWorld* world = Engine::Get().Find<PhysicsWorld>();
    Rigidbody2D* player = BenchBeginRun();
    if (!world || !player) return;
    // The player flies up and down in place, a press every twelve steps (given as the velocity
    // the controller would set: only the physics step runs here, not the controller). The steps
    // between two presses are timed as one stretch: a clock read around each step would put its
    // own cost (a twentieth of a step this small) on the engine's side.
    std::vector<double> steps, inner;
    long step = 0;
    int moving = 0, stretches = 0;
    for (int round = 0; round < 40; ++round) {
        double total = 0, box2d = 0;
        for (int i = 0; i < 50;) {
            if (step % 12 == 0) player->SetVelocity(BenchHoverVelocity(step));
            const int stretch = static_cast<int>(std::min<long>(50 - i, 12 - step % 12));
            const auto t0 = Clock::now();
            for (int k = 0; k < stretch; ++k) {
                world->PhysicsStep(Time::kFixedDelta);
                box2d += world->Native().GetProfile().step * 1e6;
            }
            total += NanosSince(t0);
            i += stretch;
            step += stretch;
            moving += player->bodyType() == RigidbodyType2D::Dynamic && !player->IsSleeping();
            ++stretches;
        }
        steps.push_back(total / 50);
        inner.push_back(box2d / 50);
        if (step % 200 == 0) {
            StartLevel();
            player = BenchBeginRun();
            if (!player) return;
        }
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < steps.size(); ++i)
        if (inner[i] > 0) ratios.push_back(steps[i] / inner[i]);
    std::printf("level %d physics step in place, step / b2World::Step inside it: %.2f (%.2f us vs %.2f us; the "
                "player flying in %d of %d stretches)\n",
                kLevel, Median(ratios), Median(steps) / 1e3, Median(inner) / 1e3, moving, stretches);
}

std::vector<std::string> TraceLines() {
    const fs::path file = fs::path(ORVANTIS_SOURCE_ASSETS).parent_path() / "tests" / "traces" /
                          ("level" + std::to_string(kLevel) + ".drive");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

void UiShareRow() {
    UISystem* ui = Engine::Get().Find<UISystem>();
    Input* input = Engine::Get().Find<Input>();
    const std::vector<std::string> lines = TraceLines();
    if (!ui || !input || lines.empty()) {
        std::printf("UI input share: no UI, input or trace\n");
        return;
    }
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
    double frameNs = 0, uiNs = 0;
    long frames = 0;
    for (const std::string& line : lines) {
        if (line.rfind("frames ", 0) != 0) {
            Exec(line);
            continue;
        }
        const long n = std::atol(line.c_str() + 7);
        for (long i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            Exec("frames 1");
            frameNs += NanosSince(t0);
            ++frames;
            if (!input->PointerEvents().empty() || !input->NavEvents().empty()) continue;
            const auto t1 = Clock::now();
            ui->ProcessInput();
            ui->LateUpdate();
            uiNs += NanosSince(t1);
        }
    }
    std::printf("UI input share of a frame: %.1f %% (%.2f us of %.2f us, %ld frames of the level %d trace)\n",
                frameNs > 0 ? 100 * uiNs / frameNs : 0, frames ? uiNs / frames / 1e3 : 0,
                frames ? frameNs / frames / 1e3 : 0, frames, kLevel);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* row) { return only.empty() || only.find(row) != std::string::npos; };
    char dir[] = "/tmp/perfcore_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetQuiet(true);
    if (wanted("template")) TemplateRow(fs::path(dir) / "templates");
    if (wanted("fixtures")) FixturesRow(fs::path(dir));
    int status = 0;
    if (wanted("level")) {
        status = RunBenchGame("perfcore_bench", [](Application& app) {
            g_app = &app;
            LevelPhysicsRow();
            UiShareRow();
            return 0;
        });
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
