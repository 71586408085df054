// Lookups in the scene (by name, by path, by component type) and transform conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/CoreFixture.h"
#include "platform/scene/LifecycleProbe.h"

namespace ov::test {
namespace {

// Builds a small tree of named objects and checks what the scene says about it: lookups by name,
// path and component type, sibling order, and what moving or destroying an object changes. Its
// SetUp creates the same tree for each test, including the parameterized find queries, so the
// expected paths depend on the creation order there. The transform tests start from the plain
// CoreFixture and build their own parent chains. They compare positions, rotations and scales
// either with worked values or with the Fresh functions, which recompute everything from local
// values up the parents.
class SceneTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The journal and the everyCreate hook are static, so entries or a hook left by an earlier
        // test would otherwise leak into this one.
        LifecycleProbe::Reset();
        // UserAuthPrefab/Main Canvas/Login Status, a second root with a same-named child, an
        // inactive branch, and a duplicate name deeper down.
        GameObject* auth = scene().CreateObject("UserAuthPrefab");
        GameObject* canvas = scene().CreateObject("Main Canvas", auth);
        scene().CreateObject("Login Status", canvas);
        GameObject* hidden = scene().CreateObject("Hidden", auth);
        scene().CreateObject("Deep", hidden);
        // Only Hidden itself is switched off; Deep becomes inactive through its parent, which is
        // what the type lookups below rely on.
        hidden->SetActive(false);
        GameObject* other = scene().CreateObject("Other");
        scene().CreateObject("Main Canvas", other);
        scene().CreateObject("Twin", other);
        // This root shares its name with the previous one but has different children, so a path
        // starting with "Other" cannot be settled by looking at the first match alone.
        GameObject* second = scene().CreateObject("Other");
        scene().CreateObject("OnlyInSecond", second);
    }
};

struct FindCase {
    const char* query;
    const char* expectedPath;  // null: nothing found
};

// GoogleTest picks this overload up by argument type and prints the query in failure messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << '"' << c.query << '"'; }

class SceneFindTest : public SceneTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(SceneFindTest, FindsByNameOrPathFromARoot) {
    GameObject* hit = scene().Find(GetParam().query);
    if (!GetParam().expectedPath) {
        // The streamed message is evaluated only when the expectation fails, and then hit is not
        // null, so the call to Path is never made on a null pointer.
        EXPECT_EQ(hit, nullptr) << hit->Path();
    } else {
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Path(), GetParam().expectedPath);
    }
}

// A bare name is searched at any depth, while a query with slashes has to match from a root
// downwards. "Other/OnlyInSecond" shows the backtracking: the first Other holds just Main Canvas
// and Twin, so the search must go on to the second. "Login Status/UserAuthPrefab" names two
// existing objects in the wrong order and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Queries, SceneFindTest,
    ::testing::Values(FindCase{"UserAuthPrefab", "UserAuthPrefab"},
                      FindCase{"Login Status", "UserAuthPrefab/Main Canvas/Login Status"},
                      FindCase{"Main Canvas", "UserAuthPrefab/Main Canvas"},  // depth first, first root first
                      FindCase{"UserAuthPrefab/Main Canvas/Login Status", "UserAuthPrefab/Main Canvas/Login Status"},
                      FindCase{"Other/Main Canvas", "Other/Main Canvas"},
                      FindCase{"Other/OnlyInSecond", "Other/OnlyInSecond"},  // a later root of the same name
                      FindCase{"Deep", "UserAuthPrefab/Hidden/Deep"},        // inactive objects are found
                      FindCase{"UserAuthPrefab/Hidden/Deep", "UserAuthPrefab/Hidden/Deep"},
                      FindCase{"Missing", nullptr}, FindCase{"UserAuthPrefab/Missing", nullptr},
                      FindCase{"Main", nullptr},                              // no partial names
                      FindCase{"Login Status/UserAuthPrefab", nullptr}));

TEST_F(SceneTest, FindPathWalksNamesWithSpacesAndSkipsEmptyAndDotParts) {
    GameObject* auth = scene().Find("UserAuthPrefab");
    ASSERT_NE(auth, nullptr);
    GameObject* status = scene().Find("Login Status");
    EXPECT_EQ(auth->FindPath("Main Canvas/Login Status"), status);
    // The "." part and the empty part between the two slashes are both dropped, leaving the same
    // two names as in the line above.
    EXPECT_EQ(auth->FindPath("./Main Canvas//Login Status"), status);
    // With no parts left to walk, the start object itself is the answer, not null.
    EXPECT_EQ(auth->FindPath(""), auth);
    EXPECT_EQ(auth->FindPath("Main Canvas/Login"), nullptr);
    EXPECT_EQ(auth->FindPath("Main  Canvas"), nullptr) << "names are matched exactly";
}

TEST_F(SceneTest, AnObjectBeingDestroyedIsNoLongerFound) {
    // No frame is run between this call and the lookups, so the object and everything below it
    // must drop out as soon as Destroy returns.
    scene().Destroy(scene().Find("Main Canvas"));
    EXPECT_EQ(scene().Find("UserAuthPrefab/Main Canvas/Login Status"), nullptr);
    EXPECT_EQ(scene().Find("Login Status"), nullptr);
    // The name now resolves to the next match in depth-first order, the canvas under Other.
    EXPECT_EQ(scene().Find("Main Canvas")->Path(), "Other/Main Canvas");
}

TEST_F(SceneTest, PathsJoinNamesFromTheRoot) {
    EXPECT_EQ(scene().Find("Login Status")->Path(), "UserAuthPrefab/Main Canvas/Login Status");
    EXPECT_EQ(scene().Find("Other")->Path(), "Other");
}

TEST_F(SceneTest, FindObjectOfTypeAndCountIgnoreInactiveDisabledAndDestroyingComponents) {
    auto* active = scene().Find("Twin")->AddComponent<LifecycleProbe>();
    scene().Find("Deep")->AddComponent<LifecycleProbe>();  // on an inactive branch
    auto* disabledObject = scene().CreateObject("Off");
    disabledObject->AddComponent<LifecycleProbe>();
    // The probe was added while its object was still active, so this covers a component that was
    // enabled once and then switched off with its object.
    disabledObject->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<LifecycleProbe>(), active);
    // Three probes exist here, but the ones on Deep and Off do not count.
    EXPECT_EQ(scene().CountObjectsOfType<LifecycleProbe>(), 1u);

    auto* second = scene().Find("Login Status")->AddComponent<LifecycleProbe>();
    EXPECT_EQ(scene().CountObjectsOfType<LifecycleProbe>(), 2u);
    // This destroys just the component; its object Twin stays in the scene. The remaining active
    // probe is then the one on Login Status.
    scene().Destroy(active);
    EXPECT_EQ(scene().FindObjectOfType<LifecycleProbe>(), second);
    EXPECT_EQ(scene().CountObjectsOfType<LifecycleProbe>(), 1u);
    // Switching off the root reaches the probe two levels down, and the other active one is
    // already being destroyed, so nothing is left to find.
    scene().Find("UserAuthPrefab")->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<LifecycleProbe>(), nullptr);
    EXPECT_EQ(scene().CountObjectsOfType<LifecycleProbe>(), 0u);
}

TEST_F(SceneTest, SiblingOrderFollowsCreationAndSetSiblingIndex) {
    GameObject* other = scene().Find("Other");
    GameObject* twin = scene().Find("Twin");
    // Main Canvas was created under Other first and has index 0, so Twin starts at 1.
    EXPECT_EQ(twin->SiblingIndex(), 1u);
    twin->SetSiblingIndex(0);
    EXPECT_EQ(other->Child(0), twin);
    // Other has two children, so 99 is brought down to the last valid index, 1, rather than
    // refused.
    twin->SetSiblingIndex(99);
    EXPECT_EQ(other->Child(1), twin) << "an index past the end moves it last";
}

TEST_F(SceneTest, SetParentMovesAnObjectAndRefusesACycle) {
    GameObject* auth = scene().Find("UserAuthPrefab");
    GameObject* status = scene().Find("Login Status");
    // Empties the captured log so that the message looked for below can only come from the
    // SetParent call that follows.
    Log::TakeCaptured();
    // Login Status sits two levels below UserAuthPrefab, so this move would close a loop and cut
    // both off from the roots. It must leave the tree as it was and only log.
    auth->SetParent(status);
    EXPECT_EQ(auth->Parent(), nullptr);
    EXPECT_NE(Log::TakeCaptured().find("own descendant"), std::string::npos);

    status->SetParent(nullptr);
    EXPECT_EQ(status->Path(), "Login Status");
    // An object that loses its parent is appended after the existing roots, not put back at some
    // earlier place.
    EXPECT_EQ(scene().Roots().back().get(), status);
}

TEST_F(SceneTest, MovingAnObjectUnderAnInactiveParentDisablesItsComponents) {
    auto* probe = scene().Find("Twin")->AddComponent<LifecycleProbe>();
    // Adding the probe has already written its own entries; they are taken out here so that the
    // next Take shows the effect of the move alone.
    LifecycleProbe::Take();
    probe->gameObject().SetParent(scene().Find("Hidden"));
    EXPECT_EQ(LifecycleProbe::Take(), "Twin.disable");
    EXPECT_FALSE(probe->gameObject().ActiveInHierarchy());
    // Twin's own active flag was never touched, so leaving the inactive parent is enough to enable
    // the probe again, without a second create.
    probe->gameObject().SetParent(nullptr);
    EXPECT_EQ(LifecycleProbe::Take(), "Twin.enable");
}

// Transforms: a child under a rotated and scaled parent.
struct TransformCase {
    const char* name;
    Vec3 parentPosition;
    // Degrees about the z axis, counterclockwise when positive: 90 takes (1, 0) to (0, 1).
    float parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class TransformTest : public CoreFixture, public ::testing::WithParamInterface<TransformCase> {};

// The tolerance is needed because sine and cosine of angles such as 90 degrees do not come out as
// exact zeros and ones in float.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Checks the same pair of points along four routes: reading the child's world position, converting
// the point with the parent in both directions, and placing the child by its world position.
TEST_P(TransformTest, LocalAndWorldPositionsConvertBothWays) {
    const TransformCase& c = GetParam();
    GameObject* parent = scene().CreateObject("Parent");
    parent->SetLocalPosition(c.parentPosition);
    parent->SetLocalEulerAngles({0, 0, c.parentRotation});
    parent->SetLocalScale(c.parentScale);
    GameObject* child = scene().CreateObject("Child", parent);
    child->SetLocalPosition(c.childLocal);

    ExpectNear(child->Position(), c.expectedWorld);
    ExpectNear(parent->TransformPoint(c.childLocal), c.expectedWorld);
    ExpectNear(parent->InverseTransformPoint(c.expectedWorld), c.childLocal);

    // Clears the local position first, so that the check after SetPosition cannot pass on the
    // value left over from above.
    child->SetLocalPosition({});
    child->SetPosition(c.expectedWorld);
    ExpectNear(child->localPosition(), c.childLocal);
}

// The expected points follow from scaling first, then rotating, then translating. In
// ScaledThenRotated, (1, 0) becomes (2, 0), turns to (0, 2) and moves by (2, 3) to (2, 5).
// NonUniformScaleRotated fixes the order: (1, 1) scales to (2, 1) and turns to (-1, 2), whereas
// turning first would give (-2, 1). The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Parents, TransformTest,
    ::testing::Values(
        TransformCase{"Identity", {0, 0, 0}, 0, {1, 1, 1}, {1, 2, 0}, {1, 2, 0}},
        TransformCase{"Translated", {2, 3, -10}, 0, {1, 1, 1}, {1, 2, 0}, {3, 5, -10}},
        TransformCase{"RotatedQuarterTurn", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        TransformCase{"RotatedHalfTurn", {1, 1, 0}, 180, {1, 1, 1}, {1, 2, 0}, {0, -1, 0}},
        TransformCase{"Scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
        TransformCase{"ScaledThenRotated", {2, 3, 0}, 90, {2, 2, 1}, {1, 0, 0}, {2, 5, 0}},
        TransformCase{"NonUniformScaleRotated", {0, 0, 0}, 90, {2, 1, 1}, {1, 1, 0}, {-1, 2, 0}},
        TransformCase{"Mirrored", {0, 0, 0}, 0, {-1, 1, 1}, {2, 1, 0}, {-2, 1, 0}},
        TransformCase{"NegativeRotation", {0, 0, 0}, -90, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

using TransformChainTest = CoreFixture;

TEST_F(TransformChainTest, WorldRotationAndScaleAccumulateThroughTheChain) {
    GameObject* a = scene().CreateObject("A");
    a->SetLocalEulerAngles({0, 0, 30});
    a->SetLocalScale({2, 3, 1});
    GameObject* b = scene().CreateObject("B", a);
    b->SetLocalEulerAngles({0, 0, 45});
    b->SetLocalScale({0.5f, 2, 1});
    GameObject* c = scene().CreateObject("C", b);
    c->SetLocalPosition({1, 0, 0});
    // The turns add up to 30 + 45, and C has none of its own. The scales multiply axis by axis
    // without regard to the rotation between them: x is 2 * 0.5 = 1 and y is 3 * 2 = 6.
    EXPECT_FLOAT_EQ(c->WorldRotation(), 75);
    EXPECT_FLOAT_EQ(c->LossyScale().x, 1);
    EXPECT_FLOAT_EQ(c->LossyScale().y, 6);
    // Round trip through three levels.
    const Vec3 world = c->Position();
    ExpectNear(b->InverseTransformPoint(world), c->localPosition());
}

// The world values worked out afresh up the parents on every read, the way the kept ones must
// come out: the very same float operations in the same order.
Vec3 FreshPoint(const GameObject& o, Vec3 local) {
    // Only the z angle enters the result; turns about x and y are left out.
    const float rad = o.localEulerAngles().z * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float x = local.x * o.localScale().x, y = local.y * o.localScale().y;
    // Depth is only shifted, never scaled or turned. Keep the terms in this order, since float
    // sums regrouped in another way can differ in the last bit and fail the bitwise checks.
    const Vec3 p{x * c - y * s + o.localPosition().x, x * s + y * c + o.localPosition().y, local.z + o.localPosition().z};
    return o.Parent() ? FreshPoint(*o.Parent(), p) : p;
}
float FreshRotation(const GameObject& o) {
    // The parents' sum is completed first and the object's own angle added to it, so the rounding
    // happens from the root downwards.
    return o.localEulerAngles().z + (o.Parent() ? FreshRotation(*o.Parent()) : 0.0f);
}
Vec2 FreshScale(const GameObject& o) {
    Vec2 s{o.localScale().x, o.localScale().y};
    if (o.Parent()) {
        const Vec2 p = FreshScale(*o.Parent());
        s = {s.x * p.x, s.y * p.y};
    }
    return s;
}

template <class T>
bool Bitwise(const T& a, const T& b) {
    // Stricter than ==: it tells 0 from -0 and allows no rounding difference. It suits only types
    // without padding bytes, such as the float and vector values compared here.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct ChainChange {
    const char* name;
    std::function<void(GameObject& top, GameObject& middle, GameObject& leaf, GameObject& other)> change;
};

TEST_F(TransformChainTest, KeptWorldValuesFollowEveryChangeAboveAndMatchAFreshWalkBitForBit) {
    // The steps run in this order on the same objects and nothing is restored in between. That
    // matters for "the other object turned after", which reaches the leaf only because the step
    // before it put the middle object under the other one.
    const ChainChange changes[] = {
        {"top moved", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.SetLocalPosition({3.3f, -1.7f, 2}); }},
        {"top turned", [](GameObject& t, GameObject&, GameObject&, GameObject&) { t.SetLocalRotation(33.3f); }},
        {"middle scaled", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetLocalScale({0.7f, -1.3f, 1}); }},
        {"middle turned in x and z",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetLocalEulerAngles({10, 0, -71.5f}); }},
        {"middle placed in the world", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetPosition({-2, 9, 0}); }},
        {"middle moved under another", [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o); }},
        {"the other object turned after", [](GameObject&, GameObject&, GameObject&, GameObject& o) { o.SetLocalRotation(-12); }},
        {"middle back to the root", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetParent(nullptr); }},
        {"leaf moved", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.SetLocalPosition({0.1f, 0.2f, 0.3f}); }},
    };
    GameObject* top = scene().CreateObject("Top");
    top->SetLocalPosition({1, 2, 0});
    top->SetLocalRotation(17);
    GameObject* middle = scene().CreateObject("Middle", top);
    middle->SetLocalPosition({0.5f, -3, 0});
    middle->SetLocalScale({1.5f, 2, 1});
    GameObject* leaf = scene().CreateObject("Leaf", middle);
    leaf->SetLocalPosition({2, 1, -1});
    leaf->SetLocalRotation(-40);
    GameObject* other = scene().CreateObject("Other");
    other->SetLocalPosition({-5, 4, 0});
    other->SetLocalRotation(120);
    other->SetLocalScale({2, 2, 1});
    for (const ChainChange& c : changes) {
        SCOPED_TRACE(c.name);
        // Read first, so that what is checked afterwards is a kept value brought up to date.
        (void)leaf->Position();
        (void)leaf->WorldRotation();
        (void)leaf->LossyScale();
        c.change(*top, *middle, *leaf, *other);
        // An object's own rotation and scale do not affect where it stands, so its local position
        // goes through the parent's transform, not its own. TransformPoint below does apply the
        // leaf's own values and therefore starts at the leaf.
        const Vec3 fresh = leaf->Parent() ? FreshPoint(*leaf->Parent(), leaf->localPosition()) : leaf->localPosition();
        EXPECT_TRUE(Bitwise(leaf->Position(), fresh));
        EXPECT_TRUE(Bitwise(leaf->WorldRotation(), FreshRotation(*leaf)));
        EXPECT_TRUE(Bitwise(leaf->LossyScale(), FreshScale(*leaf)));
        EXPECT_TRUE(Bitwise(leaf->TransformPoint({1, -2, 0}), FreshPoint(*leaf, {1, -2, 0})));
    }
}

TEST_F(TransformChainTest, AWatchedObjectTakenUnreadIsQueuedByEveryLaterChangeAboveAndReadsFresh) {
    // Taking a watched object does not work its values out (nobody may read them): a change
    // above it, through a parent nobody reads either, must still queue it every time.
    GameObject* top = scene().CreateObject("Top");
    GameObject* middle = scene().CreateObject("Middle", top);
    GameObject* leaf = scene().CreateObject("Leaf", middle);
    middle->SetLocalPosition({3, -1, 0});
    middle->SetLocalScale({1.5f, 0.5f, 1});
    leaf->SetLocalPosition({0.7f, 2.1f, 0});
    leaf->SetLocalRotation(33);
    leaf->WatchChanges();
    std::vector<GameObject*> taken;
    scene().TakeChanged(taken);
    // The leaf is handed out once although nothing has changed since WatchChanges was called.
    ASSERT_EQ(taken, std::vector<GameObject*>{leaf});
    // More than one turn is needed: a leaf that was queued and taken but never read must be queued
    // again by the next change, not just by the first.
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        top->SetLocalRotation(17.3f * static_cast<float>(turn));
        top->SetLocalPosition({0.1f * static_cast<float>(turn), 5, 0});
        scene().TakeChanged(taken);
        // Two changes to the top object give a single entry, and the unwatched objects top and
        // middle are not listed.
        EXPECT_EQ(taken, std::vector<GameObject*>{leaf});
        scene().TakeChanged(taken);
        // The vector still held the leaf from the take before, so coming back empty also shows
        // that TakeChanged replaces its contents instead of adding to them.
        EXPECT_TRUE(taken.empty());
    }
    // The first read of the leaf's values in this test; they must reflect the last of the three
    // turns although none was worked out on the way.
    EXPECT_TRUE(Bitwise(leaf->Position(), FreshPoint(*middle, leaf->localPosition())));
    EXPECT_TRUE(Bitwise(leaf->WorldRotation(), FreshRotation(*leaf)));
    EXPECT_TRUE(Bitwise(leaf->LossyScale(), FreshScale(*leaf)));
    // Read once, a change above still reaches it.
    middle->SetLocalRotation(-80);
    scene().TakeChanged(taken);
    EXPECT_EQ(taken, std::vector<GameObject*>{leaf});
    EXPECT_TRUE(Bitwise(leaf->Position(), FreshPoint(*middle, leaf->localPosition())));
}

// Undoing the scale would divide x by zero, 5 / 0. That axis yields 0 instead, while y is still
// converted normally as 2 / 1.
TEST_F(TransformChainTest, AZeroScaleParentMapsWorldPointsToTheOriginInsteadOfInfinity) {
    GameObject* flat = scene().CreateObject("Flat");
    flat->SetLocalScale({0, 1, 1});
    const Vec3 local = flat->InverseTransformPoint({5, 2, 0});
    EXPECT_EQ(local.x, 0);
    EXPECT_FLOAT_EQ(local.y, 2);
}

}  // namespace
}  // namespace ov::test
