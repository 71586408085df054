// Templates: object trees from JSON files under assets/, nested instances with overrides,
// references, and bad files (each gives no instance, no crash and one log line naming the file
// and the JSON path).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CoreFixture.h"
#include "platform/scene/LifecycleProbe.h"
#include "templates/TypeRegistry.h"

namespace ov::test {

// Every kind of field a template may set.
class TemplateFields : public Component {
    OV_COMPONENT(TemplateFields)
    int count = 1;
    float speed = 0;
    std::string title;
    bool flag = false;
    Vec3 offset{};
    Color tint{};
    std::vector<int> steps;
    // In JSON this is a path string, looked up from the root of the template that writes it:
    // "Body/Eye" for a descendant, "" for the root itself, null for none. It reads empty once the
    // object is destroyed.
    Handle<GameObject> target;
    // The path names an object, and the handle takes the LifecycleProbe found on it. An object
    // without one fails the whole template, as the ReferenceToAMissingComponent case shows.
    Handle<LifecycleProbe> probe;
    std::string prefab;  // a resource path, loaded later by the game
};

// The strings here are the keys a template may use; a key outside them is refused as an unknown
// field. A member added to the class stays out of reach of JSON until it gets a line here too.
OV_REGISTER_COMPONENT(TemplateFields, [](TypeBuilder<TemplateFields>& t) {
    t.Field("count", &TemplateFields::count)
        .Field("speed", &TemplateFields::speed)
        .Field("title", &TemplateFields::title)
        .Field("flag", &TemplateFields::flag)
        .Field("offset", &TemplateFields::offset)
        .Field("tint", &TemplateFields::tint)
        .Field("steps", &TemplateFields::steps)
        .Field("target", &TemplateFields::target)
        .Field("probe", &TemplateFields::probe)
        .Field("prefab", &TemplateFields::prefab);
});

namespace {

namespace fs = std::filesystem;

// The paths leave out the root's own name, so they hold when an instance is renamed. Body carries
// a probe but no TemplateFields, and there is no Body/Ear: the bad cases about missing override
// targets rely on both. count is 2, not the default 1, so a value from this file can be told from
// an untouched field.
const char* kInner = R"({
  "name": "Inner", "tag": "Enemy",
  "components": [{"type": "TemplateFields", "count": 2, "target": "Body/Eye", "probe": "Body"}],
  "children": [
    {"name": "Body", "transform": {"position": [1, 0]},
     "components": [{"type": "LifecycleProbe", "label": "body"}],
     "children": [{"name": "Eye", "children": [{"name": "Lid"}]}]}
  ]
})";

// Left changes only its name and position and so shows what Inner gives; Right overrides the rest.
// An override key is a path from the nested root, with "" for the root itself. "Body/Eye/Lid"
// still uses the name Eye although the entry before it renames that object to Pupil. Inside an
// override a component is named by its type, not by its place in the list.
const char* kOuter = R"({
  "name": "Outer", "layer": 3,
  "transform": {"position": [5, 6, 0], "rotation": 90, "scale": 2},
  "components": [{"type": "TemplateFields", "title": "outer", "prefab": "Prefabs/Bullet",
                  "target": "Left/Body/Eye", "probe": "Left/Body"}],
  "children": [
    {"template": "Prefabs/Inner", "name": "Left", "transform": {"position": [-1, 0]}},
    {"template": "Prefabs/Inner", "name": "Right",
     "overrides": {
       "": {"tag": "Ally", "components": {"TemplateFields": {"count": 9, "target": "Left", "probe": null}}},
       "Body": {"active": false, "transform": {"scale": [2, 3]},
                "components": {"LifecycleProbe": {"label": "right body"}}},
       "Body/Eye": {"name": "Pupil", "layer": 5},
       "Body/Eye/Lid": {"tag": "Lid"}
     }},
    {"name": "Plain"}
  ]
})";

// Puts Inner, Outer and Bullet under the assets folder before each test, so the bad cases, which
// inherit this fixture, can nest Inner without listing it among their files.
class TemplateTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The probe's record is static and shared by the tests, so it is emptied on both sides of
        // one: notes left by an earlier test would break the exact strings compared with Take().
        LifecycleProbe::Reset();
        WriteTemplate("Prefabs/Inner", kInner);
        WriteTemplate("Prefabs/Outer", kOuter);
        WriteTemplate("Prefabs/Bullet", R"({"name": "Bullet", "components": [{"type": "TemplateFields", "speed": 12.5}]})");
    }
    void TearDown() override {
        CoreFixture::TearDown();
        LifecycleProbe::Reset();
    }
};

TEST_F(TemplateTest, ANodeSetsNameTagLayerTransformComponentsAndChildren) {
    WriteTemplate("Prefabs/Hero", R"({
      "name": "Hero Ship", "tag": "Player", "layer": 8,
      "transform": {"position": [1, 2, -3], "rotation": [0, 0, 45], "scale": [2, 0.5]},
      "components": [
        {"type": "TemplateFields", "count": -4, "speed": 2.5, "title": "ship", "flag": true,
         "offset": [1, 2], "tint": "#ff000080", "steps": [3, 1, 2]},
        {"type": "LifecycleProbe", "enabled": false}
      ],
      "children": [{"name": "Wing", "active": false}, {}]
    })");
    GameObject* hero = templates().Instantiate("Prefabs/Hero", scene());
    ASSERT_NE(hero, nullptr) << Log::TakeCaptured();
    EXPECT_EQ(hero->name, "Hero Ship");
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 8);
    EXPECT_EQ(hero->localPosition(), (Vec3{1, 2, -3}));
    EXPECT_EQ(hero->localEulerAngles(), (Vec3{0, 0, 45}));
    // Two numbers leave z at its neutral value, which is 1 for a scale; for the offset below and
    // for positions it is 0.
    EXPECT_EQ(hero->localScale(), (Vec3{2, 0.5f, 1}));

    auto* f = hero->GetComponent<TemplateFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, -4);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->title, "ship");
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->offset, (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(f->tint.r, 1);
    EXPECT_FLOAT_EQ(f->tint.g, 0);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502, which a
    // float holds only approximately.
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->steps, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(hero->GetComponent<LifecycleProbe>()->Enabled());
    EXPECT_EQ(LifecycleProbe::Take(), "Hero Ship.create") << "a disabled component is created, not enabled";

    ASSERT_EQ(hero->ChildCount(), 2u);
    EXPECT_EQ(hero->Child(0)->name, "Wing");
    EXPECT_FALSE(hero->Child(0)->ActiveSelf());
    EXPECT_EQ(hero->Child(1)->name, "GameObject") << "an unnamed child";
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(TemplateTest, AForgottenTemplateIsReadAgainWhileThoseHoldingItKeepTheirs) {
    auto first = templates().Load("Prefabs/Bullet");
    ASSERT_NE(first, nullptr);
    std::ofstream(assetsDir() / "Prefabs/Bullet.json", std::ios::trunc) << R"({"name": "Shell"})";
    EXPECT_EQ(templates().Load("Prefabs/Bullet"), first) << "kept parsed until forgotten";
    templates().Forget("Prefabs/Bullet");
    templates().Forget("Prefabs/NeverLoaded");
    auto second = templates().Load("Prefabs/Bullet");
    ASSERT_NE(second, nullptr);
    // first is still held here, so its memory cannot have been given to the new template:
    // different pointers do mean a second parse.
    EXPECT_NE(second, first);
    GameObject* shell = templates().Instantiate(*second, scene());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->name, "Shell") << "the file as it is now";
    GameObject* bullet = templates().Instantiate(*first, scene());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name, "Bullet") << "the holder's template is as it was";
}

TEST_F(TemplateTest, AnInstanceKeepsItsRootNameOrTakesTheFileNameWhenTheRootHasNone) {
    // With no name in the root node, the last part of the resource path is used: Prefabs/Player
    // gives Player. The unnamed child in the Hero test gets GameObject instead, as it has no file
    // of its own.
    WriteTemplate("Prefabs/Player", R"({"components": []})");
    GameObject* player = templates().Instantiate("Prefabs/Player", scene());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name, "Player");
    GameObject* bullet = templates().Instantiate("Prefabs/Bullet", scene());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name, "Bullet");
}

TEST_F(TemplateTest, AnInstanceUnderAParentKeepsTheTemplatesLocalPlacement) {
    GameObject* holder = scene().CreateObject("Holder");
    // The holder is moved and turned so that keeping the world placement would show: an instance
    // turned by 90 degrees would then get a local angle of 90 - 90 = 0 under it instead of 90.
    holder->SetLocalPosition({100, 0, 0});
    holder->SetLocalEulerAngles({0, 0, 90});
    GameObject* outer = templates().Instantiate("Prefabs/Outer", scene(), holder);
    ASSERT_NE(outer, nullptr) << Log::TakeCaptured();
    EXPECT_EQ(outer->Parent(), holder);
    EXPECT_EQ(outer->localPosition(), (Vec3{5, 6, 0}));
    EXPECT_EQ(outer->localEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(outer->localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(outer->Path(), "Holder/Outer");
}

TEST_F(TemplateTest, NestedInstancesTakeTheirOverrides) {
    GameObject* outer = templates().Instantiate("Prefabs/Outer", scene());
    ASSERT_NE(outer, nullptr) << Log::TakeCaptured();
    EXPECT_EQ(outer->layer, 3);
    GameObject* left = outer->FindChild("Left");
    GameObject* right = outer->FindChild("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(outer->Child(2)->name, "Plain") << "sibling order as written";

    EXPECT_EQ(left->tag, "Enemy");
    EXPECT_EQ(left->localPosition(), (Vec3{-1, 0, 0}));
    EXPECT_EQ(left->GetComponent<TemplateFields>()->count, 2);
    EXPECT_TRUE(left->FindPath("Body")->ActiveSelf());
    EXPECT_EQ(left->FindPath("Body")->GetComponent<LifecycleProbe>()->label, "body");

    EXPECT_EQ(right->tag, "Ally");
    EXPECT_EQ(right->GetComponent<TemplateFields>()->count, 9);
    GameObject* rightBody = right->FindPath("Body");
    EXPECT_FALSE(rightBody->ActiveSelf());
    EXPECT_EQ(rightBody->localPosition(), (Vec3{1, 0, 0})) << "an override changes only what it names";
    EXPECT_EQ(rightBody->localScale(), (Vec3{2, 3, 1}));
    EXPECT_EQ(rightBody->GetComponent<LifecycleProbe>()->label, "right body");
    ASSERT_NE(right->FindPath("Body/Pupil"), nullptr);
    EXPECT_EQ(right->FindPath("Body/Pupil")->layer, 5);
    EXPECT_EQ(right->FindPath("Body/Eye"), nullptr);
    ASSERT_NE(right->FindPath("Body/Pupil/Lid"), nullptr);
    EXPECT_EQ(right->FindPath("Body/Pupil/Lid")->tag, "Lid") << "paths name objects as the nested template wrote them";

    // Only the active bodies were created.
    EXPECT_EQ(LifecycleProbe::Take(), "body.create body.enable");
}

TEST_F(TemplateTest, ReferencesResolveRelativeToTheRootOfTheTemplateThatWritesThem) {
    GameObject* outer = templates().Instantiate("Prefabs/Outer", scene());
    ASSERT_NE(outer, nullptr) << Log::TakeCaptured();
    GameObject* left = outer->FindChild("Left");
    GameObject* right = outer->FindChild("Right");

    auto* top = outer->GetComponent<TemplateFields>();
    EXPECT_EQ(top->target.Get(), outer->FindPath("Left/Body/Eye"));
    EXPECT_EQ(top->probe.Get(), outer->FindPath("Left/Body")->GetComponent<LifecycleProbe>());

    // Inside the nested template: relative to its own root, even though an override renamed
    // the object afterwards.
    auto* l = left->GetComponent<TemplateFields>();
    EXPECT_EQ(l->target.Get(), left->FindPath("Body/Eye"));
    EXPECT_EQ(l->probe.Get(), left->FindPath("Body")->GetComponent<LifecycleProbe>());

    // Written in the outer template's overrides: relative to the outer root; null clears.
    auto* r = right->GetComponent<TemplateFields>();
    // "Left" is a child of Outer; Inner has no object of that name, so resolving the override
    // against the nested root would fail the load.
    EXPECT_EQ(r->target.Get(), left);
    EXPECT_FALSE(r->probe) << "an override of null clears the nested template's reference";
}

TEST_F(TemplateTest, AReferenceToTheRootItselfAndAResourcePathStringBothLoad) {
    // Both "" and "." name the template's root. Kid has no LifecycleProbe, so its "." can only be
    // satisfied by the root, not by the object that holds the reference.
    WriteTemplate("Prefabs/SelfRef", R"({"name": "Self",
      "components": [{"type": "TemplateFields", "target": "", "prefab": "Prefabs/Bullet"},
                     {"type": "LifecycleProbe"}],
      "children": [{"name": "Kid", "components": [{"type": "TemplateFields", "probe": ".", "target": null}]}]})");
    GameObject* self = templates().Instantiate("Prefabs/SelfRef", scene());
    ASSERT_NE(self, nullptr) << Log::TakeCaptured();
    auto* f = self->GetComponent<TemplateFields>();
    EXPECT_EQ(f->target.Get(), self);
    EXPECT_EQ(self->FindPath("Kid")->GetComponent<TemplateFields>()->probe.Get(), self->GetComponent<LifecycleProbe>());

    GameObject* bullet = templates().Instantiate(f->prefab, scene(), self);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->GetComponent<TemplateFields>()->speed, 12.5f);
}

TEST_F(TemplateTest, ReferencesReadEmptyOnceTheTargetIsDestroyed) {
    GameObject* outer = templates().Instantiate("Prefabs/Outer", scene());
    ASSERT_NE(outer, nullptr);
    auto* top = outer->GetComponent<TemplateFields>();
    scene().Destroy(outer->FindChild("Left"));
    // Destroyed objects go at the flush, so the handles are read after it. Body goes with its
    // parent Left, which empties the probe handle as well as the target.
    scene().FlushDestroyed();
    EXPECT_FALSE(top->target);
    EXPECT_FALSE(top->probe);
}

TEST_F(TemplateTest, ASceneFileMakesItsChildrenRootsThatAllExistBeforeAnyCreationHandler) {
    WriteTemplate("Scenes/Two", R"({"name": "ignored", "children": [
      {"name": "First", "components": [{"type": "LifecycleProbe"}]},
      {"name": "Second", "components": [{"type": "LifecycleProbe"}]}]})");
    std::string seenByFirst;
    // This hook runs inside each probe's creation handler. While First is being created it looks
    // for Second, which it finds only if the whole scene was built before the handlers ran.
    LifecycleProbe::everyCreate = [&](LifecycleProbe& p) {
        if (p.gameObject().name == "First") seenByFirst = scene().Find("Second") ? "Second" : "nothing";
    };
    ASSERT_TRUE(templates().InstantiateScene("Scenes/Two", scene()));
    ASSERT_EQ(scene().Roots().size(), 2u);
    // The path has no "ignored/" in front: the file's root node gives its children to the scene
    // and does not become an object itself.
    EXPECT_EQ(scene().Roots()[0]->Path(), "First");
    EXPECT_EQ(seenByFirst, "Second");
    // Building comes first for both roots, then the handlers run root by root: First is created
    // and enabled before Second is created.
    EXPECT_EQ(LifecycleProbe::Take(), "First.create First.enable Second.create Second.enable");

    EXPECT_FALSE(templates().InstantiateScene("Scenes/Missing", scene()));
    EXPECT_EQ(LineCount(Log::TakeCaptured()), 1);
}

TEST_F(TemplateTest, CheckBuildsWithoutTouchingTheSceneAndReturnsTheError) {
    // Taken before either check, so that an object built for checking and left alive would raise
    // the count, after the good template as well as after the one that fails.
    const size_t live = Object::LiveCount();
    EXPECT_EQ(templates().Check("Prefabs/Outer", scene()), "");
    WriteTemplate("Bad/Checked", R"({"components": [{"type": "NoSuchType"}]})");
    // Check hands the error back as text and leaves the log alone, unlike Instantiate, which
    // returns null and logs; the empty log below covers the failing template too.
    EXPECT_NE(templates().Check("Bad/Checked", scene()).find("NoSuchType"), std::string::npos);
    EXPECT_TRUE(scene().Roots().empty());
    EXPECT_EQ(Object::LiveCount(), live);
    EXPECT_EQ(LifecycleProbe::Take(), "") << "a checked tree never comes alive";
    EXPECT_EQ(Log::TakeCaptured(), "");
}

TEST_F(TemplateTest, ResolveFileRefusesPathsThatLeaveTheAssetsFolder) {
    EXPECT_EQ(templates().ResolveFile("Prefabs/Inner", ".json"), assetsDir() / "Prefabs/Inner.json");
    // An empty result means refused. The list covers climbing out, an absolute path, "." and empty
    // parts, a drive prefix and a backslash; a/./b and a//b would stay inside the folder but are
    // refused for their form.
    for (const char* bad : {"../x", "/etc/passwd", "a/../../b", "a/./b", "a//b", "a/", "", "C:x", "a\\b"})
        EXPECT_TRUE(templates().ResolveFile(bad, ".json").empty()) << bad;
}

TEST_F(TemplateTest, ASymbolicLinkInsideTheAssetsFolderMayPointWithinIt) {
    // Alias leads to Prefabs, still under the assets folder, so it is followed. The bad cases Leak
    // and LeakDir are the counterpart: links whose targets lie outside.
    fs::create_symlink(assetsDir() / "Prefabs", assetsDir() / "Alias");
    GameObject* bullet = templates().Instantiate("Alias/Bullet", scene());
    ASSERT_NE(bullet, nullptr) << Log::TakeCaptured();
}

// Bad files: no instance, nothing left behind, one line naming the file and where in it.
struct BadCase {
    const char* name;
    const char* load;                 // resource path to instantiate
    // Plain pointers, not copies: text built at run time, such as kDeepTemplate, has to live as
    // long as the tests, and the strings below do so as constants at namespace scope.
    std::vector<std::pair<const char*, const char*>> files;  // resource path, text
    std::vector<const char*> expected;  // pieces of the one log line
};

// GoogleTest finds this by argument lookup and prints the case's name in failures; without it, it
// would print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

// The steps common to the cases: write the files, try to load under a parent object, then check
// that one line was logged and that the scene, the probe record and the object count show no trace
// of the attempt.
TEST_P(BadTemplateTest, GivesNoInstanceAndOneLogLineNamingTheFileAndJsonPath) {
    const BadCase& c = GetParam();
    for (const auto& [path, text] : c.files) WriteTemplate(path, text);
    // Secret.json is a valid template, so Leak and LeakDir/Secret can fail only because their
    // links lead out of the assets folder. The links exist in each case but matter only to those
    // two.
    fs::create_directories(dir_.path() / "outside");
    std::ofstream(dir_.path() / "outside" / "Secret.json") << R"({"name": "Secret"})";
    fs::create_symlink(dir_.path() / "outside" / "Secret.json", assetsDir() / "Leak.json");
    fs::create_symlink(dir_.path() / "outside", assetsDir() / "LeakDir");
    // Whatever was logged so far is dropped, so the count of one below concerns this Instantiate
    // alone.
    Log::TakeCaptured();
    // Taken before Parent exists, so Parent must be destroyed and flushed again before the two
    // counts can match.
    const size_t live = Object::LiveCount();

    GameObject* root = scene().CreateObject("Parent");
    EXPECT_EQ(templates().Instantiate(c.load, scene(), root), nullptr);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LineCount(log), 1) << log;
    EXPECT_LT(log.size(), 400u) << "quotes an excerpt, never a whole value: " << log.substr(0, 400);
    for (const char* piece : c.expected) EXPECT_NE(log.find(piece), std::string::npos) << "missing " << piece << " in " << log;
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(scene().Roots().size(), 1u);
    EXPECT_EQ(LifecycleProbe::Take(), "") << "no component of a failed tree comes alive";
    scene().Destroy(root);
    scene().FlushDestroyed();
    EXPECT_EQ(Object::LiveCount(), live) << "nothing of the half-built tree is left";
}

// For cases that need no template of their own: the path is refused or missing, or it leads
// through the links made in the test.
const std::vector<std::pair<const char*, const char*>> kNoFiles;
// Damaged files too large to write out: nesting far past any limit, a value of a megabyte.
const std::string kDeepTemplate = std::string(100000, '[') + std::string(100000, ']');
// The deep array sits in a field's value here, not at the top, so the limit has to hold for values
// too, even though steps does take an array. kDeepTemplate must stay defined above this: constants
// in one file are initialised in order.
const std::string kDeepField =
    R"({"components": [{"type": "TemplateFields", "steps": )" + kDeepTemplate + "}]}";
const std::string kHugeValue =
    R"({"components": [{"type": "TemplateFields", "count": ")" + std::string(1 << 20, 'x') + "\"}]}";
// FF and FE occur in no valid UTF-8 text. An ordinary literal is needed, since a raw one would
// keep the backslashes as characters; the log must show the bytes as escapes, not as they are.
const std::string kBrokenUtf8 = "{\"components\": [{\"type\": \"TemplateFields\", \"count\": \"\xFF\xFE\"}]}";

// The pieces give the file that holds the mistake, then the JSON pointer in it. An error inside a
// nested file names that file, while a missing or cyclic one names the file that asks for it. In a
// pointer the slash of a key is written ~1, so Body/Ear becomes Body~1Ear, and the empty key
// leaves two slashes in a row. 128 levels are allowed, so the bracket at column 129 is the first
// refused. The last argument makes each case's name part of the test's name: letters and digits
// only, no two alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadCase{"UnknownType", "Bad/T",
                {{"Bad/T", R"({"children": [{"name": "c", "components": [{"type": "LifecycleProbe"}, {"type": "Nope"}]}]})"}},
                {"\"Bad/T\"", "/children/0/components/1/type", "unknown component type \"Nope\""}},
        BadCase{"UnknownField", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "cuont": 3}]})"}},
                {"\"Bad/T\"", "/components/0/cuont", "unknown field"}},
        BadCase{"WrongValueType", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "count": "three"}]})"}},
                {"\"Bad/T\"", "/components/0/count", "expected an integer"}},
        BadCase{"FractionForAnInteger", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "count": 1.5}]})"}},
                {"\"Bad/T\"", "/components/0/count"}},
        BadCase{"WrongElementInAList", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "steps": [1, "x"]}]})"}},
                {"\"Bad/T\"", "/components/0/steps/1"}},
        BadCase{"WrongTransformValue", "Bad/T",
                {{"Bad/T", R"({"children": [{"transform": {"position": "up"}}]})"}},
                {"\"Bad/T\"", "/children/0/transform/position"}},
        BadCase{"UnknownNodeKey", "Bad/T", {{"Bad/T", R"({"children": [{"nmae": "x"}]})"}},
                {"\"Bad/T\"", "/children/0", "unknown key \"nmae\""}},
        BadCase{"NodeIsNotAnObject", "Bad/T", {{"Bad/T", R"([1, 2])"}}, {"\"Bad/T\"", "expected an object node"}},
        BadCase{"CycleThroughTwoFiles", "Bad/A",
                {{"Bad/A", R"({"children": [{"template": "Bad/B"}]})"},
                 {"Bad/B", R"({"children": [{"name": "x"}, {"template": "Bad/A"}]})"}},
                {"\"Bad/B\"", "/children/1/template", "cycle", "Bad/A -> Bad/B -> Bad/A"}},
        BadCase{"TemplateIncludingItself", "Bad/A", {{"Bad/A", R"({"template": "Bad/A"})"}},
                {"\"Bad/A\"", "/template", "cycle"}},
        BadCase{"MissingFile", "Bad/Nowhere", kNoFiles, {"\"Bad/Nowhere\"", "not found"}},
        BadCase{"MissingNestedFile", "Bad/T", {{"Bad/T", R"({"children": [{"template": "Bad/Nowhere"}]})"}},
                {"\"Bad/T\"", "/children/0/template", "\"Bad/Nowhere\" not found"}},
        BadCase{"ErrorInsideANestedFile", "Bad/T",
                {{"Bad/T", R"({"children": [{"template": "Bad/Inner"}]})"},
                 {"Bad/Inner", R"({"components": [{"type": "TemplateFields", "flag": 1}]})"}},
                {"\"Bad/Inner\"", "/components/0/flag", "expected true or false"}},
        BadCase{"ParentFolderPath", "../x", kNoFiles, {"\"../x\"", "leaves the assets folder"}},
        BadCase{"AbsolutePath", "/etc/passwd", kNoFiles, {"\"/etc/passwd\"", "leaves the assets folder"}},
        BadCase{"PathClimbingOut", "a/../../b", kNoFiles, {"\"a/../../b\"", "leaves the assets folder"}},
        BadCase{"SymlinkedFileOutside", "Leak", kNoFiles, {"\"Leak\"", "leaves the assets folder"}},
        BadCase{"SymlinkedFolderOutside", "LeakDir/Secret", kNoFiles, {"\"LeakDir/Secret\"", "leaves the assets folder"}},
        BadCase{"NestedPathLeavingAssets", "Bad/T", {{"Bad/T", R"({"children": [{"template": "../../etc/passwd"}]})"}},
                {"\"Bad/T\"", "/children/0/template", "leaves the assets folder"}},
        BadCase{"MalformedJson", "Bad/T", {{"Bad/T", "{\"name\": \"x\",\n  \"children\": [}\n"}},
                {"\"Bad/T\"", "not valid JSON", "line 2"}},
        BadCase{"EmptyFile", "Bad/T", {{"Bad/T", ""}}, {"\"Bad/T\"", "not valid JSON"}},
        BadCase{"NestedPastTheLimit", "Bad/T", {{"Bad/T", kDeepTemplate.c_str()}},
                {"\"Bad/T\"", "nested deeper than 128 levels", "line 1, column 129"}},
        BadCase{"FieldHoldingADeepArray", "Bad/T", {{"Bad/T", kDeepField.c_str()}},
                {"\"Bad/T\"", "nested deeper than 128 levels"}},
        BadCase{"HugeValueOfTheWrongType", "Bad/T", {{"Bad/T", kHugeValue.c_str()}},
                {"\"Bad/T\"", "/components/0/count", "expected an integer", "xxxxxxxx..."}},
        BadCase{"NumberPastTheRangeOfADouble", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "count": 1e999}]})"}},
                {"\"Bad/T\"", "not valid JSON"}},
        BadCase{"BrokenUtf8", "Bad/T", {{"Bad/T", kBrokenUtf8.c_str()}},
                {"\"Bad/T\"", "not valid JSON", "\\xff\\xfe"}},
        BadCase{"UnresolvableReference", "Bad/T",
                {{"Bad/T", R"({"children": [{"name": "a"}, {"components": [{"type": "TemplateFields", "target": "a/b"}]}]})"}},
                {"\"Bad/T\"", "/children/1/components/0/target", "reference \"a/b\" names no object"}},
        BadCase{"ReferenceToAMissingComponent", "Bad/T",
                {{"Bad/T", R"({"children": [{"name": "a"}], "components": [{"type": "TemplateFields", "probe": "a"}]})"}},
                {"\"Bad/T\"", "/components/0/probe", "lacks the component"}},
        BadCase{"ReferenceOfTheWrongType", "Bad/T",
                {{"Bad/T", R"({"components": [{"type": "TemplateFields", "target": 5}]})"}},
                {"\"Bad/T\"", "/components/0/target", "expected a path string"}},
        BadCase{"OverrideOfAMissingObject", "Bad/T",
                {{"Bad/T", R"({"children": [{"template": "Prefabs/Inner", "overrides": {"Body/Ear": {"active": false}}}]})"}},
                {"\"Bad/T\"", "/children/0/overrides/Body~1Ear", "no object \"Body/Ear\""}},
        BadCase{"OverrideOfAMissingComponent", "Bad/T",
                {{"Bad/T", R"({"children": [{"template": "Prefabs/Inner", "overrides": {"Body": {"components": {"TemplateFields": {"count": 1}}}}}]})"}},
                {"\"Bad/T\"", "/children/0/overrides/Body/components/TemplateFields", "no component TemplateFields"}},
        BadCase{"OverrideWithAnUnknownField", "Bad/T",
                {{"Bad/T", R"({"template": "Prefabs/Inner", "overrides": {"": {"components": {"TemplateFields": {"colour": 1}}}}})"}},
                {"\"Bad/T\"", "/overrides//components/TemplateFields/colour", "unknown field"}},
        BadCase{"UnknownKeyOnAnInstanceNode", "Bad/T",
                {{"Bad/T", R"({"children": [{"template": "Prefabs/Inner", "components": []}]})"}},
                {"\"Bad/T\"", "/children/0", "unknown key \"components\""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ov::test
