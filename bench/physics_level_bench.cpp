// The shipped level 5 in the whole game, headless: one physics step with every game component
// in the scene (the level's section bodies, obstacles, checkpoint triggers, the player with its
// controller, the managers), against a bare Box2D world holding the same fixtures on the same
// bodies (triggers as sensors), the player's body with its settings, the same velocity written
// before each step on both sides, and a contact listener keeping the same pair bookkeeping; then
// how many seconds of play the headless game simulates per wall-clock second when it replays the
// level's recorded trace. The closing lines print both.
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
#include "BenchWorlds.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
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
/// in a steady rhythm (the whole frame's benchmark, where the controller runs).
bool ThrustAt(long step) { return (step / 12) % 2 == 0; }

void BM_GamePhysicsStep(benchmark::State& state) {
    StartLevel();
    ov::PhysicsWorld* world = ov::Engine::Get().Find<ov::PhysicsWorld>();
    // Only the step runs, not the controller: the player is given the velocity a press would.
    ov::Rigidbody2D* player = BenchBeginRun();
    long step = 0;
    for (auto _ : state) {
        if (player && step % 12 == 0) player->SetVelocity(BenchHoverVelocity(step));
        world->PhysicsStep(kStep);
        if (++step % 200 == 0) {
            state.PauseTiming();
            StartLevel();
            player = BenchBeginRun();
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

/// The fixtures of every live collider of the scene in world coordinates, grouped by the body
/// the engine puts them on (a Rigidbody2D's object, or the collider's own object), in the order
/// the bodies are first met; and the player's body.
struct WorldShapes {
    struct Fixture {
        ov::ColliderGeometry::Kind kind;
        std::vector<b2Vec2> points;
        float radius = 0;
        bool sensor = false;
    };
    std::vector<std::vector<Fixture>> bodies;
    std::vector<b2Vec2> player;  // the outline in the player's own space
    b2Vec2 playerAt{-9.0f, 0.54f};
    float playerGravityScale = 1, playerDrag = 0;
    bool playerFixedRotation = true;
    int sensors = 0;
};

WorldShapes CollectShapes() {
    WorldShapes out;
    std::vector<ov::Collider*> colliders;
    for (const auto& root : g_app->engine().scene().Roots()) root->GetComponentsInChildren<ov::Collider>(colliders);
    std::map<const ov::GameObject*, size_t> bodyOf;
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
        if (go.tag == "Player") {
            for (ov::Vec2 p : g.points) out.player.push_back(b2Vec2(p.x, p.y));
            if (const ov::Rigidbody2D* rb = c->attachedRigidbody()) {
                out.playerAt = b2Vec2(go.Position().x, go.Position().y);
                out.playerGravityScale = rb->gravityScale();
                out.playerDrag = rb->linearDrag();
                out.playerFixedRotation = rb->freezeRotation();
            }
            continue;
        }
        const ov::Rigidbody2D* rb = c->attachedRigidbody();
        const ov::GameObject* owner = rb ? &rb->gameObject() : &go;
        auto [at, added] = bodyOf.emplace(owner, out.bodies.size());
        if (added) out.bodies.emplace_back();
        std::vector<WorldShapes::Fixture>& fixtures = out.bodies[at->second];
        const bool sensor = c->isTrigger();
        if (sensor) ++out.sensors;
        switch (g.kind) {
            case ov::ColliderGeometry::Kind::Circle: {
                const ov::Vec2 s = go.LossyScale();
                fixtures.push_back({g.kind, {world(g.points.front())}, g.radius * std::max(std::abs(s.x), std::abs(s.y)),
                                    sensor});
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
                    fixtures.push_back({g.kind, v, 0, sensor});
                }
                break;
            }
            case ov::ColliderGeometry::Kind::Chain: {
                // The engine makes a chain of two-sided edges.
                for (size_t i = 0; i + 1 < g.points.size(); ++i)
                    fixtures.push_back({g.kind, {world(g.points[i]), world(g.points[i + 1])}, 0, sensor});
                break;
            }
        }
    }
    return out;
}

void BM_BareBox2D(benchmark::State& state) {
    StartLevel();
    BenchBeginRun();
    const WorldShapes shapes = CollectShapes();
    b2World world(b2Vec2(0, -9.81f));
    bench::BareListener listener;
    world.SetContactListener(&listener);
    size_t fixtureCount = 0;
    for (const auto& fixtures : shapes.bodies) {
        b2BodyDef staticDef;
        b2Body* body = world.CreateBody(&staticDef);
        for (const WorldShapes::Fixture& f : fixtures) {
            b2FixtureDef def;
            def.isSensor = f.sensor;
            b2PolygonShape polygon;
            b2CircleShape circle;
            b2EdgeShape edge;
            switch (f.kind) {
                case ov::ColliderGeometry::Kind::Polygon:
                    polygon.Set(f.points.data(), static_cast<int32>(f.points.size()));
                    def.shape = &polygon;
                    break;
                case ov::ColliderGeometry::Kind::Circle:
                    circle.m_p = f.points.front();
                    circle.m_radius = f.radius;
                    def.shape = &circle;
                    break;
                case ov::ColliderGeometry::Kind::Chain:
                    edge.SetTwoSided(f.points[0], f.points[1]);
                    def.shape = &edge;
                    break;
            }
            body->CreateFixture(&def);
            ++fixtureCount;
        }
    }
    b2BodyDef playerDef;
    playerDef.type = b2_dynamicBody;
    playerDef.fixedRotation = shapes.playerFixedRotation;
    playerDef.gravityScale = shapes.playerGravityScale;
    playerDef.linearDamping = shapes.playerDrag;
    playerDef.position = shapes.playerAt;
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
        if (step % 12 == 0) {
            const ov::Vec2 v = BenchHoverVelocity(step);
            player->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        world.Step(kStep, 8, 3);
        listener.Dispatch();
        if (++step % 200 == 0) {
            player->SetTransform(shapes.playerAt, 0);
            player->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
    state.counters["fixtures"] = static_cast<double>(fixtureCount);
    state.counters["bodies"] = static_cast<double>(shapes.bodies.size() + 1);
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
