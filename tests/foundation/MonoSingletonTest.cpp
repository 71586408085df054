// The scene-component singleton: found in the scene, created when missing, duplicates reported,
// nothing handed out once the application quits, searched again after its object is destroyed.
#include "foundation/MonoSingleton.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CoreFixture.h"
#include "templates/TypeRegistry.h"

// Exercises the singleton base with two small components, one in the global namespace and one in a
// named namespace, so that full and simple type names can be told apart. Instance hands out a
// stored component, or else searches the scene, or else creates an object; the tests steer it down
// each path by placing, hiding or destroying components first. The stored instance and the
// quitting flag belong to the type and outlive a single test, so the fixture resets them before
// and after each one.
class SoloService : public MonoSingleton<SoloService> {
    OV_COMPONENT(SoloService)
    int created = 0;

protected:
    // Counts the creation callbacks, so a test can tell that a component made by Instance went
    // through the lifecycle exactly once.
    void OnCreate() override { ++created; }
};

namespace probes {
class NamedService : public MonoSingleton<NamedService> {
    OV_COMPONENT(NamedService)
};
}  // namespace probes

namespace ov::test {
namespace {

// Counts the places where the text occurs, moving on one character after each hit; no hit gives 0.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string kDuplicates = "[Singleton] SoloService should never be more than 1 in scene!";
const std::string kQuitting =
    "[Singleton] SoloService already destroyed on application quit. Won't create again - returning null.";

class MonoSingletonTest : public CoreFixture {
protected:
    // The types are reset and the debug flag is raised before the engine starts, so nothing from
    // an earlier test reaches this one. The old flag is kept for TearDown.
    void SetUp() override {
        SoloService::ResetForTests();
        probes::NamedService::ResetForTests();
        wasDebug_ = Log::IsDebugBuild();
        Log::SetDebugBuild(true);
        CoreFixture::SetUp();
    }
    // The engine goes down first and the types are reset last; in the other order, a quitting flag
    // raised during teardown would carry over into the next test.
    void TearDown() override {
        CoreFixture::TearDown();
        Log::SetDebugBuild(wasDebug_);
        SoloService::ResetForTests();
        probes::NamedService::ResetForTests();
    }
    // Adds the component without calling Instance, so the first search is left to the test.
    SoloService* Place(const std::string& name) { return scene().CreateObject(name)->AddComponent<SoloService>(); }

    bool wasDebug_ = false;
};

TEST_F(MonoSingletonTest, OneComponentInTheSceneIsTheInstanceAndKeepsItsObject) {
    SoloService* placed = Place("Gamemanager");
    EXPECT_EQ(SoloService::Instance(), placed);
    EXPECT_EQ(SoloService::Instance(), placed);
    EXPECT_EQ(placed->gameObject().name, "Gamemanager");
    EXPECT_FALSE(placed->gameObject().dontDestroyOnLoad);
    EXPECT_EQ(scene().Roots().size(), 1u) << "nothing created";
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(MonoSingletonTest, WithNoneInTheSceneItCreatesOnePersistentObjectNamedAfterTheType) {
    SoloService* made = SoloService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) SoloService");
    EXPECT_TRUE(made->gameObject().dontDestroyOnLoad);
    EXPECT_EQ(made->created, 1) << "a live component, through the normal lifecycle";
    EXPECT_EQ(SoloService::Instance(), made);
    EXPECT_EQ(scene().Roots().size(), 1u);
}

TEST_F(MonoSingletonTest, TheCreatedObjectCarriesTheFullTypeNameAndWarningsTheSimpleOne) {
    probes::NamedService* made = probes::NamedService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) probes::NamedService");
    scene().CreateObject("Extra")->AddComponent<probes::NamedService>();
    // Two placed components remain once the created one is destroyed and flushed. With no stored
    // instance left, the next access has to search, finds both and warns.
    scene().Destroy(&made->gameObject());
    scene().FlushDestroyed();
    scene().CreateObject("Extra 2")->AddComponent<probes::NamedService>();
    Log::TakeCaptured();
    probes::NamedService::Instance();
    EXPECT_NE(Log::TakeCaptured().find("[Singleton] NamedService should never be more than 1 in scene!"),
              std::string::npos);
}

TEST_F(MonoSingletonTest, TwoInTheSceneGiveTheFirstFoundAndOneWarningInADebugBuild) {
    SoloService* first = Place("First");
    Place("Second");
    EXPECT_EQ(SoloService::Instance(), first);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(Count(log, kDuplicates), 1) << log;
    EXPECT_EQ(scene().Roots().size(), 2u) << "nothing created, nothing removed";

    // The duplicate is still in the scene, but only a search reports it, so a second access stays
    // silent.
    EXPECT_EQ(SoloService::Instance(), first);
    EXPECT_EQ(Log::TakeCaptured(), "") << "the stored instance is handed out without searching";
}

// The build type affects only the message; the choice of the first component is the same as in a
// debug build.
TEST_F(MonoSingletonTest, DuplicatesAreNotReportedInAReleaseBuild) {
    Log::SetDebugBuild(false);
    SoloService* first = Place("First");
    Place("Second");
    EXPECT_EQ(SoloService::Instance(), first);
    EXPECT_EQ(Log::TakeCaptured(), "");
}

// The search passes over the hidden component, so a second one is created although the scene
// already holds one.
TEST_F(MonoSingletonTest, InactiveComponentsAreNotFound) {
    SoloService* hidden = Place("Hidden");
    hidden->gameObject().SetActive(false);
    SoloService* made = SoloService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, hidden);
    EXPECT_EQ(made->gameObject().name, "(singleton) SoloService");
}

TEST_F(MonoSingletonTest, AfterApplicationQuitEveryAccessGivesNullAndWarnsInADebugBuild) {
    SoloService* live = SoloService::Instance();
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(SoloService::ApplicationIsQuitting());
    engine().Shutdown();
    EXPECT_TRUE(SoloService::ApplicationIsQuitting());
    // Drops whatever the shutdown itself logged, so that only the two accesses below are counted.
    Log::TakeCaptured();

    EXPECT_EQ(SoloService::Instance(), nullptr);
    EXPECT_EQ(SoloService::Instance(), nullptr);
    const std::string log = Log::TakeCaptured();
    // Unlike the duplicate warning, this one comes with every access: two calls, two messages.
    EXPECT_EQ(Count(log, kQuitting), 2) << log;
    EXPECT_TRUE(scene().Roots().empty()) << "nothing is recreated while the scene is torn down";

    Log::SetDebugBuild(false);
    EXPECT_EQ(SoloService::Instance(), nullptr);
    EXPECT_EQ(Log::TakeCaptured(), "");
}

// The flag is kept per type. NamedService never had an instance here, so the shutdown leaves its
// flag down.
TEST_F(MonoSingletonTest, QuittingOneTypeLeavesOtherTypesAlone) {
    SoloService::Instance();
    engine().Shutdown();
    EXPECT_TRUE(SoloService::ApplicationIsQuitting());
    EXPECT_FALSE(probes::NamedService::ApplicationIsQuitting());
}

TEST_F(MonoSingletonTest, AfterTheInstanceIsDestroyedTheNextAccessSearchesAgain) {
    SoloService* first = Place("First");
    ASSERT_EQ(SoloService::Instance(), first);
    SoloService* second = Place("Second");
    Log::TakeCaptured();

    // Destroy only marks the object, and FlushDestroyed removes it. In between, the search must
    // already skip the marked one, which is why the second is returned with no duplicate warning.
    scene().Destroy(&first->gameObject());
    EXPECT_EQ(SoloService::Instance(), second) << "an instance being destroyed counts as absent";
    EXPECT_EQ(Log::TakeCaptured(), "");
    scene().FlushDestroyed();
    EXPECT_EQ(SoloService::Instance(), second);

    // With the last placed component gone as well, the search comes up empty and the access falls
    // back to creating an object.
    scene().Destroy(&second->gameObject());
    scene().FlushDestroyed();
    SoloService* made = SoloService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) SoloService");
}

// With no engine there is no scene to search or create in, so the result is null rather than a new
// object.
TEST_F(MonoSingletonTest, WithoutARunningEngineThereIsNoInstance) {
    engine_.reset();
    EXPECT_EQ(SoloService::Instance(), nullptr);
}

}  // namespace
}  // namespace ov::test
