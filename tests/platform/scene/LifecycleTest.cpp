// The order in which components hear about their lives: creation, enabling, start, updates,
// disabling, destruction and application quit (docs/frame-order.md).
#include <gtest/gtest.h>

#include <string>

#include "scene/Scene.h"

#include "platform/CoreFixture.h"
#include "platform/scene/LifecycleProbe.h"
#include "templates/TypeRegistry.h"

namespace ov::test {

// Drives small scenes through the engine frame by frame and compares the journal written by the
// probes with the exact callback sequence expected. Objects come from the Tree template, which
// shows order across a hierarchy, or from Spawn, which can install hooks that act from inside a
// callback. The journal is static and shared by all probes, so tests empty it with Take before the
// step they want to observe. One string comparison then checks order, omissions and repeats
// together. The registration below is what lets the template text name the probe type.
OV_REGISTER_COMPONENT(LifecycleProbe, [](TypeBuilder<LifecycleProbe>& t) {
    t.Field("label", &LifecycleProbe::label).Field("value", &LifecycleProbe::value);
});

namespace {

// Tests that use this length stay well below 0.02 s in total, so no "fixed" entry appears in their
// journals; three such frames add up to only 0.003 s.
constexpr float kShortFrame = 0.001f;  // twenty of them before the first fixed step
constexpr float kStepFrame = 0.02f;           // exactly one fixed step

// Root with children A (holding A1) and B, and an inactive Off holding OffChild.
const char* kTree = R"({
  "name": "Root", "components": [{"type": "LifecycleProbe"}],
  "children": [
    {"name": "A", "components": [{"type": "LifecycleProbe"}],
     "children": [{"name": "A1", "components": [{"type": "LifecycleProbe"}]}]},
    {"name": "B", "components": [{"type": "LifecycleProbe"}]},
    {"name": "Off", "active": false, "components": [{"type": "LifecycleProbe"}],
     "children": [{"name": "OffChild", "components": [{"type": "LifecycleProbe"}]}]}
  ]
})";

// Resets the probe's static state around each test, since a leftover journal entry or everyCreate
// hook would otherwise reach the next one.
class LifecycleTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        LifecycleProbe::Reset();
        WriteTemplate("Tree", kTree);
    }
    void TearDown() override {
        // The base goes first so that anything probes write while it tears down is cleared by the
        // Reset that follows.
        CoreFixture::TearDown();
        LifecycleProbe::Reset();
    }
    GameObject* InstantiateTree() {
        GameObject* root = templates().Instantiate("Tree", scene());
        EXPECT_NE(root, nullptr) << Log::TakeCaptured();
        return root;
    }
    // A root object with one probe whose hooks SETUP fills in before the object goes live.
    GameObject* Spawn(const std::string& name, const std::function<void(LifecycleProbe&)>& setup = {},
                      GameObject* parent = nullptr) {
        // The object is built detached because creation callbacks fire during Attach. Hooks such
        // as onCreate, or a SetEnabled(false), must be in place before that moment to have an
        // effect on them.
        auto tree = scene().CreateDetached(name);
        auto* probe = tree->AddComponent<LifecycleProbe>();
        if (setup) setup(*probe);
        return scene().Attach(std::move(tree), parent);
    }
};

TEST_F(LifecycleTest, InstantiatingAnActiveTreeCreatesAndEnablesEachComponentInPreOrderBeforeReturning) {
    std::string childrenSeenByRoot;
    // The hook runs for every probe in the tree, hence the name check. It captures a local by
    // reference, which is valid here because the instantiation happens within this test and Reset
    // drops the hook afterwards.
    LifecycleProbe::everyCreate = [&](LifecycleProbe& p) {
        if (p.gameObject().name == "Root")
            childrenSeenByRoot = std::to_string(p.gameObject().ChildCount());
    };
    InstantiateTree();
    // Create and enable come as a pair for one object before the walk moves to the next. Off and
    // OffChild are absent because Off is inactive.
    EXPECT_EQ(LifecycleProbe::Take(),
              "Root.create Root.enable A.create A.enable A1.create A1.enable B.create B.enable");
    EXPECT_EQ(childrenSeenByRoot, "3") << "the whole tree exists when the root's creation handler runs";
}

TEST_F(LifecycleTest, AnInactiveObjectHearsNothingUntilItsFirstActivation) {
    GameObject* root = InstantiateTree();
    LifecycleProbe::Take();
    Frames(3, kShortFrame);
    // Searching for "Off" also matches "OffChild", so one check covers the whole inactive branch.
    EXPECT_EQ(LifecycleProbe::Take().find("Off"), std::string::npos);

    GameObject* off = root->FindChild("Off");
    // The first activation delivers the creation that was held back at instantiation. Later
    // toggles give only enable and disable, also for OffChild, whose own active flag was never
    // touched.
    off->SetActive(true);
    EXPECT_EQ(LifecycleProbe::Take(), "Off.create Off.enable OffChild.create OffChild.enable");
    off->SetActive(false);
    EXPECT_EQ(LifecycleProbe::Take(), "Off.disable OffChild.disable");
    off->SetActive(true);
    EXPECT_EQ(LifecycleProbe::Take(), "Off.enable OffChild.enable") << "created only once";
}

// Start is a separate pass over all waiting components: B.start comes before Root.update, so an
// update can rely on every other component live at that point having started. The second frame
// shows that the pass does not repeat.
TEST_F(LifecycleTest, StartRunsOnceForEveryComponentBeforeAnyUpdateOfTheFrame) {
    InstantiateTree();
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(),
              "Root.start A.start A1.start B.start Root.update A.update A1.update B.update");
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Root.update A.update A1.update B.update");
}

// A frame of 0.02 s holds one fixed step, which gives the full phase order: start, fixed, update.
// Each phase finishes for X and Y before the next begins.
TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateWhenTheFirstFrameHasAStep) {
    Spawn("X");
    Spawn("Y");
    LifecycleProbe::Take();
    engine().Frame(kStepFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "X.start Y.start X.fixed Y.fixed X.update Y.update");
    engine().Frame(kStepFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "X.fixed Y.fixed X.update Y.update");
}

TEST_F(LifecycleTest, ADisabledComponentIsSkippedByTheLoopAndIsNotStartedAgainWhenReEnabled) {
    Spawn("X");
    auto* x = scene().Find("X")->GetComponent<LifecycleProbe>();
    engine().Frame(kStepFrame);
    LifecycleProbe::Take();

    x->SetEnabled(false);
    // The repeated call changes nothing and so must not add a second "X.disable".
    x->SetEnabled(false);
    EXPECT_EQ(LifecycleProbe::Take(), "X.disable");
    engine().Frame(kStepFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "");
    x->SetEnabled(true);
    EXPECT_EQ(LifecycleProbe::Take(), "X.enable");
    engine().Frame(kStepFrame);
    // No "X.start" here: having started is remembered across a disable and enable.
    EXPECT_EQ(LifecycleProbe::Take(), "X.fixed X.update");
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsWhenFirstEnabled) {
    // The setup runs while the object is still detached, so the component is already disabled when
    // Attach creates it. Creation depends on the object being active, enabling also on the
    // component's own flag.
    Spawn("X", [](LifecycleProbe& p) { p.SetEnabled(false); });
    EXPECT_EQ(LifecycleProbe::Take(), "X.create") << "created, but not enabled";
    Frames(2, kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "");
    scene().Find("X")->GetComponent<LifecycleProbe>()->SetEnabled(true);
    engine().Frame(kShortFrame);
    // The two earlier frames did not use up the start. It stays pending until the component is
    // enabled and then runs ahead of its first update.
    EXPECT_EQ(LifecycleProbe::Take(), "X.enable X.start X.update");
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeInPreOrderAndSkipsChildrenAlreadyInactive) {
    GameObject* root = InstantiateTree();
    // A1 is switched off by its own flag, and the resulting "A1.disable" is thrown away by the
    // Take below. From here on A1, like Off, must stay silent when Root changes.
    root->FindPath("A/A1")->SetActive(false);
    LifecycleProbe::Take();

    root->SetActive(false);
    EXPECT_EQ(LifecycleProbe::Take(), "Root.disable A.disable B.disable");
    // Deactivating Root changes the effective state of A but not its own flag. That kept flag is
    // what lets A come back with Root while A1 and Off remain inactive.
    EXPECT_FALSE(root->FindPath("A")->ActiveInHierarchy());
    EXPECT_TRUE(root->FindPath("A")->ActiveSelf());
    engine().Frame(kStepFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "") << "an inactive subtree is neither started nor updated";

    root->SetActive(true);
    EXPECT_EQ(LifecycleProbe::Take(), "Root.enable A.enable B.enable");
}

// Destroy only marks the subtree. In the next frame A and A1 are already left out of the update
// pass, and after it they are torn down in two passes: all disables first, then all destroyed
// calls, so a disable handler still runs before anything in the subtree has been destroyed.
TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroysTheWholeSubtree) {
    GameObject* root = InstantiateTree();
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();

    scene().Destroy(root->FindChild("A"));
    EXPECT_EQ(LifecycleProbe::Take(), "") << "nothing happens at the call";
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(),
              "Root.update B.update A.disable A1.disable A.destroyed A1.destroyed");
    EXPECT_EQ(root->FindChild("A"), nullptr);
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Root.update B.update");
}

// Off was never activated, so its components were never created; with no create there is no
// matching disable or destroyed either.
TEST_F(LifecycleTest, DestroyingANeverActivatedSubtreeCallsNoHandler) {
    GameObject* root = InstantiateTree();
    LifecycleProbe::Take();
    scene().Destroy(root->FindChild("Off"));
    engine().Frame(kShortFrame);
    const std::string journal = LifecycleProbe::Take();
    EXPECT_EQ(journal.find("Off"), std::string::npos) << journal;
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObjectAndSiblingsRunning) {
    auto tree = scene().CreateDetached("X");
    tree->AddComponent<LifecycleProbe>()->label = "first";
    tree->AddComponent<LifecycleProbe>()->label = "second";
    GameObject* x = scene().Attach(std::move(tree));
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();

    // Components keep the order in which they were added, so index 0 is the one labelled "first".
    Component* first = x->Components()[0].get();
    scene().Destroy(first);
    EXPECT_EQ(x->GetComponent<LifecycleProbe>()->label, "second") << "a destroying component is not found";
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "second.update first.disable first.destroyed");
    // The component leaves the object's list only when the frame ends; until then it is still
    // stored but hidden from GetComponent.
    EXPECT_EQ(x->Components().size(), 1u);
}

TEST_F(LifecycleTest, ApplicationQuitNotifiesLiveComponentsThenTearsTheSceneDown) {
    GameObject* root = InstantiateTree();
    // B's component is created but disabled, which separates the passes of the shutdown: it gets
    // neither quit nor disable, yet still gets destroyed because it was created. Off was never
    // created and gets none of them.
    root->FindChild("B")->GetComponent<LifecycleProbe>()->SetEnabled(false);
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();

    engine().Shutdown();
    EXPECT_EQ(LifecycleProbe::Take(),
              "Root.quit A.quit A1.quit "
              "Root.disable A.disable A1.disable "
              "Root.destroyed A.destroyed A1.destroyed B.destroyed");
    engine().Shutdown();
    EXPECT_EQ(LifecycleProbe::Take(), "") << "quit is sent once";
}

TEST_F(LifecycleTest, AnObjectCreatedInsideOnUpdateIsLiveAtOnceAndStartsOnTheNextFrame) {
    Spawn("X", [this](LifecycleProbe& p) {
        p.onUpdate = [this](LifecycleProbe& self) {
            // Clearing the hook makes it fire once; otherwise X would spawn another object on
            // every update. This is allowed while the hook runs because the probe calls a copy of
            // it.
            self.onUpdate = nullptr;
            Spawn("Spawned");
        };
    });
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    // The start pass of this frame is already over, so Spawned is created and enabled but not
    // updated: an object is not updated before it has started.
    EXPECT_EQ(LifecycleProbe::Take(), "X.start X.update Spawned.create Spawned.enable");
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Spawned.start X.update Spawned.update");
}

TEST_F(LifecycleTest, AnObjectCreatedInsideOnFixedUpdateStartsAndUpdatesInTheSameFrame) {
    Spawn("X", [this](LifecycleProbe& p) {
        p.onFixedUpdate = [this](LifecycleProbe& self) {
            self.onFixedUpdate = nullptr;
            Spawn("Spawned");
        };
    });
    // Gets X's start out of the way. The next frame then brings the total to 0.021 s, which is
    // still exactly one fixed step.
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();
    engine().Frame(kStepFrame);
    // Components are also started between the fixed steps and the updates, so Spawned joins this
    // frame's update pass. It gets no "fixed" entry for the step that created it.
    EXPECT_EQ(LifecycleProbe::Take(), "X.fixed Spawned.create Spawned.enable Spawned.start X.update Spawned.update");
}

// Attach finishes creating and enabling the inner object before it returns to P's handler, so the
// whole of Spawned's entry into the scene sits between P.create and P.enable.
TEST_F(LifecycleTest, AnObjectCreatedInsideOnCreateIsCreatedAndEnabledBeforeItsCreatorIsEnabled) {
    Spawn("P", [this](LifecycleProbe& p) { p.onCreate = [this](LifecycleProbe&) { Spawn("Spawned"); }; });
    EXPECT_EQ(LifecycleProbe::Take(), "P.create Spawned.create Spawned.enable P.enable");
}

// Teardown happens after the updates, so Heir misses this frame's start and update. It is a root
// of its own, not part of the subtree being destroyed, and therefore survives.
TEST_F(LifecycleTest, AnObjectCreatedByADestroyHandlerLivesOnAndStartsOnTheNextFrame) {
    GameObject* d = Spawn("D", [this](LifecycleProbe& p) {
        p.onDestroyed = [this](LifecycleProbe&) { Spawn("Heir"); };
    });
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();
    scene().Destroy(d);
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "D.disable D.destroyed Heir.create Heir.enable");
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Heir.start Heir.update");
    ASSERT_NE(scene().Find("Heir"), nullptr);
}

TEST_F(LifecycleTest, AChildCreatedUnderAnObjectBeingDestroyedGoesWithItWithoutCallbacks) {
    // A handle rather than a raw pointer, because the test asks about the object after it has been
    // destroyed; the handle then tests false.
    Handle<GameObject> orphan;
    GameObject* d = Spawn("D", [&](LifecycleProbe& p) {
        p.onDisable = [&](LifecycleProbe& self) { orphan = Spawn("Orphan", {}, &self.gameObject()); };
    });
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();
    scene().Destroy(d);
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "D.disable D.destroyed");
    EXPECT_FALSE(orphan);
    EXPECT_EQ(scene().Find("Orphan"), nullptr);
}

TEST_F(LifecycleTest, AComponentAddedToAnObjectBeingDestroyedIsNeverCreated) {
    GameObject* x = Spawn("X");
    scene().Destroy(x);
    LifecycleProbe::Take();
    // The new component takes over the destroying state of its object, so it is hidden from
    // GetComponent at once and never reaches its create handler. The pointer is only used before
    // the frame that removes it.
    auto* late = x->AddComponent<LifecycleProbe>();
    late->label = "late";
    EXPECT_TRUE(late->IsDestroying());
    EXPECT_EQ(x->GetComponent<LifecycleProbe>(), nullptr);
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "X.disable X.destroyed");
}

// B acts on A or C from inside its update; the frame loop walks lists of the components it calls,
// and must call them exactly as a scan over every component in creation order would.
struct ToggleCase {
    const char* name;
    const char* target;
    enum Action { Enable, Disable, Destroy } action;
    const char* sameFrame;
    const char* nextFrame;
};

class ToggleDuringUpdateTest : public LifecycleTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleDuringUpdateTest, ComponentsAheadOfTheCallerAreSeenAtOnceAndThoseBehindItNextFrame) {
    const ToggleCase& tc = GetParam();
    Spawn("A");
    Spawn("B");
    Spawn("C");
    engine().Frame(kShortFrame);
    auto* target = scene().Find(tc.target)->GetComponent<LifecycleProbe>();
    // The target has to be off before it can be switched on. The "disable" this writes is dropped
    // by the Take that follows.
    if (tc.action == ToggleCase::Enable) target->SetEnabled(false);
    LifecycleProbe::Take();
    // The hook captures the test's locals by reference; both frames run before they go out of
    // scope. It clears itself so that the second frame shows only the lasting effect.
    scene().Find("B")->GetComponent<LifecycleProbe>()->onUpdate = [&](LifecycleProbe& self) {
        self.onUpdate = nullptr;
        switch (tc.action) {
            case ToggleCase::Enable: target->SetEnabled(true); break;
            case ToggleCase::Disable: target->SetEnabled(false); break;
            case ToggleCase::Destroy: scene().Destroy(target); break;
        }
    };
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), tc.sameFrame);
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), tc.nextFrame);
}

// With creation order A, B, C, B acts in the middle of the pass. Enabling C lets it update in the
// same frame, whereas enabling A comes after its turn has passed, so A waits one frame. Disabling
// C writes its entry at once, while destroying C skips its update but delays the disable to the
// end of the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleDuringUpdateTest,
    ::testing::Values(
        ToggleCase{"EnableAhead", "C", ToggleCase::Enable, "A.update B.update C.enable C.update",
                   "A.update B.update C.update"},
        ToggleCase{"EnableBehind", "A", ToggleCase::Enable, "B.update A.enable C.update", "A.update B.update C.update"},
        ToggleCase{"DisableAhead", "C", ToggleCase::Disable, "A.update B.update C.disable", "A.update B.update"},
        ToggleCase{"DisableBehind", "A", ToggleCase::Disable, "A.update B.update A.disable C.update",
                   "B.update C.update"},
        ToggleCase{"DestroyAhead", "C", ToggleCase::Destroy, "A.update B.update C.disable C.destroyed",
                   "A.update B.update"}),
    [](const auto& info) { return std::string(info.param.name); });

// Does nothing a frame asks for: the loop stops calling it, and its neighbours keep their order.
class IdleComponent : public Component {
    OV_COMPONENT(IdleComponent)
};

// Idle components are placed both beside a probe and on objects of their own, so they lie between
// the probes in creation order. Dropping them from the loop must not shift A, B and C.
TEST_F(LifecycleTest, ComponentsWithoutFrameHandlersLeaveTheOrderOfTheOthersAlone) {
    for (const char* name : {"A", "B", "C"}) {
        GameObject* o = Spawn(name);
        o->AddComponent<IdleComponent>();
        scene().CreateObject(std::string(name) + "-idle")->AddComponent<IdleComponent>();
    }
    LifecycleProbe::Take();
    for (int frame = 0; frame < 3; ++frame) engine().Frame(kStepFrame);
    EXPECT_EQ(LifecycleProbe::Take(),
              "A.start B.start C.start A.fixed B.fixed C.fixed A.update B.update C.update "
              "A.fixed B.fixed C.fixed A.update B.update C.update A.fixed B.fixed C.fixed A.update B.update C.update");
}

TEST_F(LifecycleTest, ATypedListHoldsTheEnabledComponentsOfItsTypeInCreationOrder) {
    GameObject* a = Spawn("A");
    Spawn("B")->AddComponent<IdleComponent>();
    // The list is requested between B and C, so it must pick up existing components as well as
    // follow later ones. The reference is kept, and each call to names() reads its current
    // content.
    const ComponentList& probes = scene().Tracked<LifecycleProbe>();  // asked for after A and B exist
    GameObject* c = Spawn("C");
    auto names = [&] {
        std::string out;
        for (Component* comp : probes.Items()) out += comp->gameObject().name;
        return out;
    };
    EXPECT_EQ(names(), "ABC");
    a->GetComponent<LifecycleProbe>()->SetEnabled(false);
    // A leaves through its component flag and C through its object's state; both count as not
    // enabled. They return in the opposite order below, which would give "BCA" if re-enabled
    // components were appended.
    c->SetActive(false);
    EXPECT_EQ(names(), "B");
    c->SetActive(true);
    a->GetComponent<LifecycleProbe>()->SetEnabled(true);
    EXPECT_EQ(names(), "ABC") << "a component enabled again goes back to its place, not to the end";
    scene().Destroy(scene().Find("B"));
    engine().Frame(kShortFrame);
    EXPECT_EQ(names(), "AC");
    // The only IdleComponent sat on B and was destroyed with it, so a list first requested now
    // starts empty.
    EXPECT_EQ(scene().Tracked<IdleComponent>().Size(), 0u);
}

}  // namespace
}  // namespace ov::test
