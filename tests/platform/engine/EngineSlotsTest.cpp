// Engine code reaches a subsystem through its engine's slot for that kind: empty until one joins,
// empty again once the engine is gone, and never two of a kind.
#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/Engine.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "services/Haptics.h"

namespace ov::test {
namespace {

std::unique_ptr<Engine> MakeEngine(const TempDir& dir) {
    return std::make_unique<Engine>(EngineConfig{dir.path() / "data", dir.path() / "assets", true});
}

TEST(EngineSlotsTest, ASlotHoldsTheSubsystemThatJoinedAndOnlyThat) {
    TempDir dir;
    auto engine = MakeEngine(dir);
    EXPECT_EQ(engine->Find<Input>(), nullptr);
    Input* input = engine->AddSubsystem(std::make_unique<Input>(false));
    Haptics* haptics = engine->AddSubsystem(std::make_unique<Haptics>());
    EXPECT_EQ(engine->Find<Input>(), input);
    EXPECT_EQ(&engine->Require<Haptics>(), haptics);
    EXPECT_EQ(engine->Find<PhysicsWorld>(), nullptr);
    EXPECT_EQ(engine->Find<AudioManager>(), nullptr);
    EXPECT_EQ(Engine::Get().Find<Input>(), input) << "the running engine is the one made last";
}

TEST(EngineSlotsTest, TheSlotsOfAnEngineDoNotOutliveIt) {
    TempDir dir;
    auto first = MakeEngine(dir);
    first->AddSubsystem(std::make_unique<Input>(false));
    first.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
    auto second = MakeEngine(dir);
    EXPECT_EQ(second->Find<Input>(), nullptr);
}

TEST(EngineSlotsTest, ASubsystemStillFindsTheOthersWhileTheEngineTearsDown) {
    // Subsystems leave in the order they joined; one that joined later is still there for the
    // destructor of one that joined earlier (the UI removes its overlay from the renderer so).
    struct Watcher : Subsystem {
        Haptics** seen;
        explicit Watcher(Haptics** s) : seen(s) {}
        ~Watcher() override { *seen = Engine::Get().Find<Haptics>(); }
    };
    TempDir dir;
    Haptics* seen = nullptr;
    auto engine = MakeEngine(dir);
    engine->AddSubsystem(std::make_unique<Watcher>(&seen));
    Haptics* haptics = engine->AddSubsystem(std::make_unique<Haptics>());
    engine.reset();
    EXPECT_EQ(seen, haptics);
}

using EngineSlotsDeathTest = ::testing::Test;

TEST_F(EngineSlotsDeathTest, MisuseIsALogLineAndAnAbortNotAWrongSubsystem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    EXPECT_DEATH(
        {
            auto engine = MakeEngine(dir);
            engine->Require<AudioManager>();
        },
        "the engine runs without its AudioManager");
    EXPECT_DEATH(
        {
            auto engine = MakeEngine(dir);
            engine->AddSubsystem(std::make_unique<Haptics>());
            engine->AddSubsystem(std::make_unique<Haptics>());
        },
        "a second Haptics joined the engine");
    EXPECT_DEATH(Engine::Get(), "no engine is running");
}

}  // namespace
}  // namespace ov::test
