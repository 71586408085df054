// One physics step of a level-sized world: three section bodies carrying 300 static fixtures and a
// player body with game-like components, run through the engine's PhysicsWorld and through a bare
// Box2D world holding the same fixtures. The closing line prints the engine's cost as a ratio of
// the bare one; the gap is the scene upkeep (transform checks, collider checks, dispatch).
#include <benchmark/benchmark.h>

#include "BenchWorlds.h"
#include "TimeCapture.h"
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Contact.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

namespace {

// Steps the same boxes and player through a bare b2World and through the engine's PhysicsWorld,
// then prints the ratio of the two times. Both sides take their boxes from SectionLayout and their
// player speed from PlayerSpeed by step number, so they are driven alike. main collects the
// results in a TimeCapture and reads them back by benchmark name, so the strings there must match
// the function names.
constexpr int kSections = 3;
constexpr int kGroups = 10;
constexpr int kBoxesPerGroup = 10;  // a floor and 99 blocks: 100 fixtures a section

using bench::kSectionWidth;
using bench::Piece;
using bench::PlayerSpeed;

// 10 groups of 10 make 100 pieces a section, 300 over the three sections.
std::vector<Piece> SectionLayout() { return bench::SectionLayout(kGroups * kBoxesPerGroup); }

void BM_BareBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    const auto layout = SectionLayout();
    b2Body* player = bench::BuildBareSections(world, kSections, layout);
    long step = 0;
    for (auto _ : state) {
        // Only the horizontal speed is replaced. The vertical speed is carried over, so gravity
        // and contacts still act on the player from step to step.
        player->SetLinearVelocity(b2Vec2(PlayerSpeed(step++), player->GetLinearVelocity().y));
        world.Step(0.02f, 8, 3);
    }
    benchmark::DoNotOptimize(player->GetPosition());
}

// Stand-ins for what the game hangs on its player: a contact listener and a trigger listener.
class ObstacleWatch : public ov::Component {
    OV_COMPONENT(ObstacleWatch)
public:
    long touches = 0;

protected:
    // Adds 1 only when the contact names another collider; the sum is read after the timed loop.
    void OnContactBegin(const ov::Contact& c) override { touches += c.other != nullptr; }
    void OnContactStay(const ov::Contact& c) override { touches += c.other != nullptr; }
};
class CheckpointWatch : public ov::Component {
    OV_COMPONENT(CheckpointWatch)
protected:
    void OnTriggerEnter(ov::Collider&) override {}
};

void BM_EngineWorld(benchmark::State& state) {
    // The process id in the name keeps two runs at the same time from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("orvantis-physics-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ov::Log::SetQuiet(true);
    {
        // Held in the inner block, so it goes out of scope before remove_all deletes the directory
        // it was given.
        const auto running = ov::EngineSetup{.dataDir = dir, .assetsDir = dir, .parts = {ov::EnginePart::Physics}}.Build();
        ov::Engine& engine = *running;
        ov::PhysicsWorld* world = engine.Find<ov::PhysicsWorld>();
        ov::Scene& scene = engine.scene();
        const auto layout = SectionLayout();
        ov::GameObject* level = scene.CreateObject("Level");
        for (int s = 0; s < kSections; ++s) {
            ov::GameObject* section = scene.CreateObject("Section" + std::to_string(s + 1), level);
            section->SetLocalPosition(ov::Vec3(s * kSectionWidth, 0, 0));
            // The section carries the only Rigidbody2D above its boxes, which have colliders
            // alone. All 100 are meant to land on this one static body, as the BodyCount check
            // below confirms.
            section->AddComponent<ov::Rigidbody2D>()->SetBodyType(ov::RigidbodyType2D::Static);
            ov::GameObject* group = nullptr;
            for (size_t i = 0; i < layout.size(); ++i) {
                // A new group starts at every tenth box: 0 to 9 go under Group0, 10 to 19 under
                // Group1, up to Group9. Groups are given no offset, so box positions stay relative
                // to the section.
                if (i % kBoxesPerGroup == 0) group = scene.CreateObject("Group" + std::to_string(i / 10), section);
                ov::GameObject* o = scene.CreateObject("Block" + std::to_string(i), group);
                o->SetLocalPosition(ov::Vec3(layout[i].x, layout[i].y, 0));
                o->AddComponent<ov::BoxCollider2D>()->SetSize({layout[i].w, layout[i].h});
            }
        }
        ov::GameObject* player = scene.CreateObject("Player");
        player->tag = "Player";
        player->SetLocalPosition(ov::Vec3(5, 0.4f, 0));
        auto* rb = player->AddComponent<ov::Rigidbody2D>();
        // Without this the circle could roll along the floor.
        rb->SetConstraints(ov::RigidbodyConstraints2D::FreezeRotation);
        rb->SetUseAutoMass(true);
        player->AddComponent<ov::CircleCollider2D>()->SetRadius(0.4f);
        auto* watch = player->AddComponent<ObstacleWatch>();
        player->AddComponent<CheckpointWatch>();
        // Called ahead of the loop so that this first synchronisation of the freshly built scene
        // is not timed as part of a step.
        world->Sync();
        long step = 0;
        for (auto _ : state) {
            // Same rule as the bare side: the speed for this step number, with the vertical speed
            // kept.
            rb->SetVelocity({PlayerSpeed(step++), rb->velocity().y});
            world->PhysicsStep(0.02f);
        }
        benchmark::DoNotOptimize(watch->touches);
        // Three sections and the player make 4 bodies. Any other count means the engine's world is
        // not shaped like the bare one, so the result is marked as an error instead of being
        // compared.
        if (world->BodyCount() != kSections + 1) state.SkipWithError("the sections were not grouped on one body each");
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_BareBox2D);
BENCHMARK(BM_EngineWorld);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Passed as the display reporter, which is why this program has its own main instead of
    // BENCHMARK_MAIN.
    TimeCapture times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double bare = times.Nanos("BM_BareBox2D"), engine = times.Nanos("BM_EngineWorld");
    // Both times must be positive, which also keeps the division valid. They are in nanoseconds,
    // so 2500 prints as 2.50 us.
    if (bare > 0 && engine > 0)
        std::printf("engine step / bare Box2D step: %.2f (%.2f us vs %.2f us)\n", engine / bare, engine / 1000.0,
                    bare / 1000.0);
    return 0;
}
