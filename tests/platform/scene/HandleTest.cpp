// Handles to objects and components, and destroying things at awkward moments: during the update
// walk, inside callbacks, twice, or a parent and its child in the same frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CoreFixture.h"
#include "platform/scene/LifecycleProbe.h"

namespace ov::test {
namespace {

constexpr float kShortFrame = 0.001f;

// Fixture for handles and destruction. Probes write to a journal reached through static functions,
// so it is reset around each test to keep the entries of one test out of the next.
class HandleTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        LifecycleProbe::Reset();
    }
    void TearDown() override {
        CoreFixture::TearDown();
        LifecycleProbe::Reset();
    }
    // Creates an object with one probe on it and returns the probe; the object is reached through
    // gameObject(). Create and enable are journalled right here, which is why tests interested in
    // later entries call Take first.
    LifecycleProbe* Probe(const std::string& name, GameObject* parent = nullptr) {
        return scene().CreateObject(name, parent)->AddComponent<LifecycleProbe>();
    }
    static int Count(const std::string& journal, const std::string& entry) {
        int n = 0;
        for (size_t at = journal.find(entry); at != std::string::npos; at = journal.find(entry, at + 1)) ++n;
        return n;
    }
};

// Destroying the parent marks the child and the probes on both at once, yet their handles still
// resolve until the frame ends. asBase, converted from the probe's handle to its base type,
// empties with it. After the frame the raw pointers dangle, so only the handles are asked.
TEST_F(HandleTest, HandlesStayValidUntilTheEndOfTheFrameAndReadEmptyAfterIt) {
    LifecycleProbe* parentProbe = Probe("Parent");
    GameObject* parent = &parentProbe->gameObject();
    LifecycleProbe* childProbe = Probe("Child", parent);
    Handle<GameObject> parentH(parent), childH(&childProbe->gameObject());
    Handle<LifecycleProbe> parentProbeH(parentProbe), childProbeH(childProbe);
    Handle<Component> asBase = parentProbeH;

    scene().Destroy(parent);
    EXPECT_EQ(parentH.Get(), parent) << "the object lives until the end of the frame";
    EXPECT_TRUE(parentH->IsDestroying());
    EXPECT_TRUE(childH->IsDestroying());
    EXPECT_TRUE(childProbeH->IsDestroying());
    EXPECT_FALSE(parentProbe->IsActiveAndEnabled());

    engine().Frame(kShortFrame);
    EXPECT_FALSE(parentH);
    EXPECT_FALSE(childH);
    EXPECT_FALSE(parentProbeH);
    EXPECT_FALSE(childProbeH);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(parentProbeH.Get(), nullptr);
}

TEST_F(HandleTest, AHandleToADestroyedComponentReadsEmptyWhileItsObjectLives) {
    LifecycleProbe* probe = Probe("Holder");
    Handle<GameObject> holder(&probe->gameObject());
    Handle<LifecycleProbe> h(probe);
    scene().Destroy(probe);
    EXPECT_TRUE(h);
    scene().FlushDestroyed();
    EXPECT_FALSE(h);
    EXPECT_TRUE(holder);
}

TEST_F(HandleTest, ANewObjectInTheSameSlotDoesNotReviveAnOldHandle) {
    GameObject* first = scene().CreateObject("First");
    // Copied now, because first points to freed memory once the flush is done.
    const ObjectId oldId = first->Id();
    Handle<GameObject> old(first);
    scene().Destroy(first);
    scene().FlushDestroyed();

    GameObject* second = scene().CreateObject("Second");
    // Comparing generations proves something only if both objects had the same index, so a
    // different slot stops the test here.
    ASSERT_EQ(second->Id().index, oldId.index) << "the freed slot is handed out again";
    EXPECT_NE(second->Id().generation, oldId.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(Object::Resolve(oldId), nullptr);
    EXPECT_EQ(Handle<GameObject>(second).Get(), second);
}

TEST_F(HandleTest, NullHandlesAndTheNullIdResolveToNothing) {
    EXPECT_FALSE(Handle<GameObject>());
    EXPECT_FALSE(Handle<GameObject>(nullptr));
    EXPECT_EQ(Object::Resolve(ObjectId{}), nullptr);
    EXPECT_EQ(Object::Resolve(ObjectId{0xFFFFFFu, 1}), nullptr) << "an index past the table";
}

TEST_F(HandleTest, DestroyedObjectsFreeTheirSlots) {
    const size_t before = Object::LiveCount();
    GameObject* root = scene().CreateObject("Root");
    for (int i = 0; i < 10; ++i) Probe("Child" + std::to_string(i), root);
    // One root, ten children and ten probes make 21: a component takes a slot just like an object.
    EXPECT_EQ(Object::LiveCount(), before + 21);
    scene().Destroy(root);
    scene().FlushDestroyed();
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST(ObjectSlotsTest, OnceTheLastObjectIsGoneTheNextAreNumberedAsInAFreshProcess) {
    // Games replayed one after another in one process (ScriptBatch) must see the ids a fresh
    // process would give, whatever order the last game's objects went in.
    ASSERT_EQ(Object::LiveCount(), 0u) << "this test needs a process with no object alive";
    auto make = [] {
        std::vector<std::unique_ptr<Object>> made;
        for (int i = 0; i < 5; ++i) made.push_back(std::make_unique<Object>());
        return made;
    };
    std::vector<std::unique_ptr<Object>> first = make();
    std::vector<ObjectId> ids;
    for (const auto& o : first) ids.push_back(o->Id());
    // The release order is mixed: slots simply reused last in, first out would come back as 3, 1,
    // 4, 0, 2, while the new objects have to be numbered like the first five.
    for (int i : {2, 0, 4, 1, 3}) first[i].reset();
    ASSERT_EQ(Object::LiveCount(), 0u);

    std::vector<std::unique_ptr<Object>> second = make();
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(second[i]->Id().index, ids[i].index) << "object " << i;
        // A new object sits at this very index while the old id is looked up, so the numbering
        // restarts but the generation does not.
        EXPECT_EQ(Object::Resolve(ids[i]), nullptr) << "an old id still reads empty";
    }
}

// A component destroying another during the update walk.
struct IterationCase {
    const char* name;
    bool victimFirst;       // the victim comes before the killer in the walk
    bool wholeObject;       // destroy the victim's object instead of the component
    const char* expected;   // journal of the frame
};

// GoogleTest finds this by argument type and shows the name when a case fails; without it the
// struct would be printed as raw bytes.
void PrintTo(const IterationCase& c, std::ostream* os) { *os << c.name; }

class DestroyDuringUpdateTest : public HandleTest, public ::testing::WithParamInterface<IterationCase> {};

// Updates run in order of creation, so victimFirst decides whether the victim had its turn before
// the killer acts. In the NotYetUpdated cases the killer destroys it first and Victim.update is
// missing; in the AlreadyUpdated ones it comes before Killer.update. In all four, disable and
// destroyed follow after the updates.
TEST_P(DestroyDuringUpdateTest, TheVictimIsNotUpdatedAgainAndGoesAtTheEndOfTheFrame) {
    const IterationCase& c = GetParam();
    LifecycleProbe* victim = nullptr;
    LifecycleProbe* killer = nullptr;
    if (c.victimFirst) victim = Probe("Victim");
    killer = Probe("Killer");
    if (!c.victimFirst) victim = Probe("Victim");
    Handle<LifecycleProbe> victimH(victim);
    engine().Frame(kShortFrame);  // both started and updated once
    LifecycleProbe::Take();
    killer->onUpdate = [&](LifecycleProbe&) {
        if (!victimH) return;
        if (c.wholeObject) {
            scene().Destroy(&victimH->gameObject());
        } else {
            scene().Destroy(victimH.Get());
        }
    };
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), c.expected);
    EXPECT_FALSE(victimH);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyDuringUpdateTest,
    ::testing::Values(
        IterationCase{"AlreadyUpdatedComponent", true, false, "Victim.update Killer.update Victim.disable Victim.destroyed"},
        IterationCase{"NotYetUpdatedComponent", false, false, "Killer.update Victim.disable Victim.destroyed"},
        IterationCase{"AlreadyUpdatedObject", true, true, "Victim.update Killer.update Victim.disable Victim.destroyed"},
        IterationCase{"NotYetUpdatedObject", false, true, "Killer.update Victim.disable Victim.destroyed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleTest, AComponentDestroyedBeforeItsFirstFrameIsNeverStartedOrUpdated) {
    LifecycleProbe* killer = Probe("Killer");
    LifecycleProbe* victim = Probe("Victim");
    Handle<LifecycleProbe> victimH(victim);
    // Starts run before updates in a frame, and the victim's start is still to come when this
    // runs. It was enabled on creation, so it still gets its disable although it was never
    // started.
    killer->onStart = [&](LifecycleProbe&) { scene().Destroy(victimH.Get()); };
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Killer.start Killer.update Victim.disable Victim.destroyed");
}

TEST_F(HandleTest, AComponentMayDestroyItsOwnObjectFromItsUpdate) {
    LifecycleProbe* self = Probe("Self");
    Probe("Other");
    // The object, and with it this callback, has to stay alive until the update returns; Other is
    // then updated before Self is disabled.
    self->onUpdate = [this](LifecycleProbe& me) { scene().Destroy(&me.gameObject()); };
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(),
              "Self.create Self.enable Other.create Other.enable "
              "Self.start Other.start Self.update Other.update Self.disable Self.destroyed");
}

TEST_F(HandleTest, AnObjectDestroyedInItsOwnCreationHandlerIsNeverEnabledAndItsChildrenNeverCreated) {
    auto tree = scene().CreateDetached("Doomed");
    // The handler has to be set while the tree is detached, because attaching the tree is what
    // runs create.
    tree->AddComponent<LifecycleProbe>()->onCreate = [this](LifecycleProbe& me) {
        scene().Destroy(&me.gameObject());
    };
    auto child = scene().CreateDetached("Child");
    child->AddComponent<LifecycleProbe>();
    scene().Attach(std::move(child), tree.get());
    Handle<GameObject> doomed(scene().Attach(std::move(tree)));
    EXPECT_EQ(LifecycleProbe::Take(), "Doomed.create");
    engine().Frame(kShortFrame);
    // There is no disable, because the object was never enabled, and no entry for the child,
    // because it was never created.
    EXPECT_EQ(LifecycleProbe::Take(), "Doomed.destroyed");
    EXPECT_FALSE(doomed);
}

// The first frame gets both starts out of the way. In the second, First is already marked and
// skips its update while Second still gets one. The handler then queues Second in the middle of
// the flush, which has to go on until nothing is left, or Second would survive the frame.
TEST_F(HandleTest, DestroyInsideADestroyHandlerRunsInTheSameFlush) {
    LifecycleProbe* first = Probe("First");
    Probe("Second");
    Handle<GameObject> second(scene().Find("Second"));
    first->onDestroyed = [&](LifecycleProbe&) { scene().Destroy(second.Get()); };
    engine().Frame(kShortFrame);
    LifecycleProbe::Take();
    scene().Destroy(&first->gameObject());
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(),
              "Second.update First.disable First.destroyed Second.disable Second.destroyed");
    EXPECT_FALSE(second);
}

TEST_F(HandleTest, DestroyingTwiceRunsTheHandlersOnce) {
    LifecycleProbe* probe = Probe("Twice");
    GameObject* object = &probe->gameObject();
    scene().Destroy(object);
    scene().Destroy(object);
    scene().Destroy(probe);
    // Taken after the Destroy calls, yet disable is still expected below: the handlers run in the
    // frame, not inside Destroy.
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Twice.disable Twice.destroyed");
}

TEST_F(HandleTest, DestroyingAComponentThenItsObjectInOneFrameRunsEachHandlerOnce) {
    LifecycleProbe* probe = Probe("Both");
    scene().Destroy(probe);
    scene().Destroy(&probe->gameObject());
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    EXPECT_EQ(LifecycleProbe::Take(), "Both.disable Both.destroyed");
}

struct ParentChildCase {
    const char* name;
    bool childFirst;
};

void PrintTo(const ParentChildCase& c, std::ostream* os) { *os << c.name; }

class DestroyParentAndChildTest : public HandleTest, public ::testing::WithParamInterface<ParentChildCase> {};

// Whichever goes first, the second Destroy still gets a live pointer, because nothing is freed
// before the frame ends. Entries are counted instead of compared as one string, so the order
// between parent and child is left open.
TEST_P(DestroyParentAndChildTest, EachHandlerRunsOnceAndBothHandlesReadEmpty) {
    LifecycleProbe* parent = Probe("Parent");
    LifecycleProbe* child = Probe("Child", &parent->gameObject());
    Handle<GameObject> parentH(&parent->gameObject()), childH(&child->gameObject());
    if (GetParam().childFirst) {
        scene().Destroy(childH.Get());
        scene().Destroy(parentH.Get());
    } else {
        scene().Destroy(parentH.Get());
        scene().Destroy(childH.Get());
    }
    LifecycleProbe::Take();
    engine().Frame(kShortFrame);
    const std::string journal = LifecycleProbe::Take();
    EXPECT_EQ(Count(journal, "Parent.destroyed"), 1) << journal;
    EXPECT_EQ(Count(journal, "Child.destroyed"), 1) << journal;
    EXPECT_EQ(Count(journal, "Child.disable"), 1) << journal;
    EXPECT_FALSE(parentH);
    EXPECT_FALSE(childH);
    EXPECT_TRUE(scene().Roots().empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, DestroyParentAndChildTest,
                         ::testing::Values(ParentChildCase{"ChildFirst", true}, ParentChildCase{"ParentFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleTest, ManyObjectsDestroyedAndCreatedOverManyFramesKeepTheLoopConsistent) {
    // Enough churn to make the scene compact its component list several times.
    std::vector<Handle<GameObject>> live;
    int updates = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 40; ++i) {
            LifecycleProbe* p = Probe("N");
            p->onUpdate = [&updates](LifecycleProbe&) { ++updates; };
            live.emplace_back(&p->gameObject());
        }
        // Destroys every other object, including some made in this frame and never started. With
        // 40 added each time the survivors settle at 39: of 39 + 40 = 79 objects, the 40 at even
        // indices 0 to 78 go.
        for (size_t i = 0; i < live.size(); i += 2)
            if (live[i]) scene().Destroy(live[i].Get());
        engine().Frame(kShortFrame);
        std::erase_if(live, [](const Handle<GameObject>& h) { return !h; });
        LifecycleProbe::Journal().clear();
    }
    size_t probes = 0;
    // The list may hold null entries, which are not counted.
    for (Component* c : scene().AllComponents()) probes += c != nullptr;
    EXPECT_EQ(probes, live.size());
    // Each survivor has to be updated exactly once in one more frame, so a component lost or
    // listed twice after compacting shows up.
    updates = 0;
    engine().Frame(kShortFrame);
    EXPECT_EQ(updates, static_cast<int>(live.size()));
}

}  // namespace
}  // namespace ov::test
