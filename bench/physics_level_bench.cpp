// The shipped level 5 in the whole game, headless: one physics step with every game component
// in the scene (the level's section bodies, obstacles, checkpoint triggers, the player with its
// controller, the managers), against a bare Box2D world holding the same fixtures and one dynamic
// body; then how many seconds of play the headless game simulates per wall-clock second when it
// replays the level's recorded trace. The closing lines print both.
#include <benchmark/benchmark.h>

#include "TimeCapture.h"
#include <box2d/box2d.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/Gamemanager.h"
#include "BenchGame.h"
#include "app/Application.h"
#include "app/Driver.h"
#include "app/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/PolygonDecomposition.h"
#include "physics/Rigidbody2D.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kLevel = 5;
ov::Application* g_app = nullptr;

void Exec(const std::string& line) { BenchExec(*g_app, "physics_level_bench", line); }

/// A fresh run of the level, just started: loaded the first time, rebuilt from scratch after.
void StartLevel() {
    static bool loaded = false;
    BenchStartLevel(*g_app, "physics_level_bench", kLevel, loaded);
}

/// Keeps the player in the air between the floor and the ceiling for a while: thrust on and off
/// in a steady rhythm, so both worlds see the same kind of motion.
bool ThrustAt(long step) { return (step / 12) % 2 == 0; }

void BM_GamePhysicsStep(benchmark::State& state) {
    StartLevel();
    ov::PhysicsWorld* world = ov::Engine::Get().Find<ov::PhysicsWorld>();
    long step = 0;
    for (auto _ : state) {
        world->PhysicsStep(kStep);
        if (++step % 200 == 0) {
            state.PauseTiming();
            StartLevel();
            state.ResumeTiming();
        }
    }
}

void BM_GameFixedFrame(benchmark::State& state) {
    // A frame of exactly one fixed step: fixed updates (the player's controller), the physics
    // step and its callbacks, then every per-frame update, timers and tweens.
    StartLevel();
    long step = 0;
    for (auto _ : state) {
        g_app->engine().Frame(kStep);
        if (++step % 12 == 0) Exec(ThrustAt(step) ? "hold" : "release");
        if (step % 200 == 0) {
            state.PauseTiming();
            StartLevel();
            state.ResumeTiming();
        }
    }
}

/// The fixtures of every live collider of the scene, in world coordinates.
struct WorldShapes {
    std::vector<std::vector<b2Vec2>> polygons;
    std::vector<std::pair<b2Vec2, float>> circles;
    std::vector<std::vector<b2Vec2>> chains;
    std::vector<b2Vec2> player;
    int sensors = 0;
};

WorldShapes CollectShapes() {
    WorldShapes out;
    std::vector<ov::Collider*> colliders;
    for (const auto& root : g_app->engine().scene().Roots()) root->GetComponentsInChildren<ov::Collider>(colliders);
    for (ov::Collider* c : colliders) {
        if (!c->IsActiveAndEnabled() || c->FixtureCount() == 0) continue;
        ov::ColliderGeometry g;
        std::string error;
        if (!c->Describe(g, error)) continue;
        const ov::GameObject& go = c->gameObject();
        auto world = [&](ov::Vec2 p) {
            const ov::Vec3 w = go.TransformPoint({p.x, p.y, 0});
            return b2Vec2(w.x, w.y);
        };
        if (c->isTrigger()) ++out.sensors;
        if (go.tag == "Player") {
            for (ov::Vec2 p : g.points) out.player.push_back(b2Vec2(p.x, p.y));
            continue;
        }
        switch (g.kind) {
            case ov::ColliderGeometry::Kind::Circle: {
                const float scale = std::max(std::abs(go.localScale().x), std::abs(go.localScale().y));
                out.circles.push_back({world(g.points.front()), g.radius * scale});
                break;
            }
            case ov::ColliderGeometry::Kind::Polygon: {
                std::vector<ov::Vec2> outline;
                for (ov::Vec2 p : g.points) {
                    const b2Vec2 w = world(p);
                    outline.push_back({w.x, w.y});
                }
                std::vector<std::vector<ov::Vec2>> pieces;
                if (!ov::PolygonDecomposition::Decompose(outline, pieces, error)) break;
                for (const auto& piece : pieces) {
                    std::vector<b2Vec2> v;
                    for (ov::Vec2 p : piece) v.push_back(b2Vec2(p.x, p.y));
                    out.polygons.push_back(v);
                }
                break;
            }
            case ov::ColliderGeometry::Kind::Chain: {
                std::vector<b2Vec2> v;
                for (ov::Vec2 p : g.points) v.push_back(world(p));
                out.chains.push_back(v);
                break;
            }
        }
    }
    return out;
}

void BM_BareBox2D(benchmark::State& state) {
    StartLevel();
    const WorldShapes shapes = CollectShapes();
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef staticDef;
    b2Body* ground = world.CreateBody(&staticDef);
    for (const auto& poly : shapes.polygons) {
        b2PolygonShape s;
        s.Set(poly.data(), static_cast<int32>(poly.size()));
        ground->CreateFixture(&s, 0);
    }
    for (const auto& [centre, radius] : shapes.circles) {
        b2CircleShape s;
        s.m_p = centre;
        s.m_radius = radius;
        ground->CreateFixture(&s, 0);
    }
    for (const auto& chain : shapes.chains) {
        b2ChainShape s;
        s.CreateChain(chain.data(), static_cast<int32>(chain.size()), chain.front(), chain.back());
        ground->CreateFixture(&s, 0);
    }
    b2BodyDef playerDef;
    playerDef.type = b2_dynamicBody;
    playerDef.fixedRotation = true;
    playerDef.gravityScale = 1.8f;
    playerDef.linearDamping = 2.0f;
    playerDef.position.Set(-9.0f, 0.54f);
    b2Body* player = world.CreateBody(&playerDef);
    b2PolygonShape body;
    if (shapes.player.size() >= 3 && shapes.player.size() <= b2_maxPolygonVertices) {
        body.Set(shapes.player.data(), static_cast<int32>(shapes.player.size()));
    } else {
        body.SetAsBox(0.3f, 0.3f);
    }
    player->CreateFixture(&body, 1.0f);
    long step = 0;
    for (auto _ : state) {
        // The controller's rule: velocity written before every step.
        b2Vec2 v = player->GetLinearVelocity();
        v.x = ThrustAt(step) ? v.x + 0.2f : std::max(v.x - 0.2f, 4.0f);
        if (ThrustAt(step)) v.y += 0.72f;
        player->SetLinearVelocity(v);
        world.Step(kStep, 8, 3);
        if (++step % 200 == 0) {
            player->SetTransform(b2Vec2(-9.0f, 0.54f), 0);
            player->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    state.counters["fixtures"] = static_cast<double>(shapes.polygons.size() + shapes.circles.size() + shapes.chains.size());
}

BENCHMARK(BM_BareBox2D);
BENCHMARK(BM_GamePhysicsStep);
BENCHMARK(BM_GameFixedFrame);

/// Replays the level's trace from a fresh start; simulated seconds per wall-clock second.
double SimulatedSecondsPerSecond(double& simulated) {
    const std::filesystem::path file = std::filesystem::path(ORVANTIS_SOURCE_ASSETS).parent_path() / "tests" /
                                       "traces" / ("level" + std::to_string(kLevel) + ".drive");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    // The trace loads the level itself; start from a clean scene as its replay would.
    if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
    if (lines.empty()) {
        // No trace yet: a minute of the rhythm above, crash or not.
        lines = {"frames 10", "load " + std::to_string(kLevel), "frames 30", "tap 640 360"};
        for (int i = 0; i < 300; ++i) {
            lines.push_back(i % 2 ? "release" : "hold");
            lines.push_back("frames 24");
        }
    }
    const double t0 = g_app->engine().time().time;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) Exec(line);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated = g_app->engine().time().time - t0;
    return wall > 0 ? simulated / wall : 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int status = RunBenchGame("physics_level_bench", [](ov::Application& app) {
        g_app = &app;
        int status = 0;
        TimeCapture times;
        benchmark::RunSpecifiedBenchmarks(&times);
        const double bare = times.Nanos("BM_BareBox2D");
        const double game = times.Nanos("BM_GamePhysicsStep");
        const double frame = times.Nanos("BM_GameFixedFrame");
        if (bare > 0 && game > 0) {
            std::printf("level %d physics step, game / bare Box2D: %.2f (%.2f us vs %.2f us)\n", kLevel, game / bare,
                        game / 1000.0, bare / 1000.0);
            if (frame > 0)
                std::printf("level %d frame of one fixed step, game / bare Box2D step: %.2f (%.2f us)\n", kLevel,
                            frame / bare, frame / 1000.0);
        } else {
            status = 1;
        }
        double simulated = 0;
        const double rate = SimulatedSecondsPerSecond(simulated);
        std::printf("headless replay of level %d: %.1f simulated seconds per wall-clock second (%.1f s played)\n",
                    kLevel, rate, simulated);
        return status;
    });
    benchmark::Shutdown();
    return status;
}
