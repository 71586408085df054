// Every level template under assets/Prefabs/Level is checked as shipped: it loads, its sections
// are "Section1".."SectionN", its checkpoints lead from one section to the next and exactly one
// of them ends the level, the door is set, and the physics layer accepts every collider. And it
// is fair to the eye: everything that kills is in view below the HUD at every aspect ratio the
// game supports, a ring catches the player where it is drawn and lets it out into a clear spot,
// the door is the exit, and every hazard is drawn where it can hurt and shows what it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/CheckPoint.h"
#include "core/LevelController.h"
#include "anim/Animator.h"
#include "anim/SplineFollower.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "base/Log.h"
#include "core/Obstacle.h"
#include "data/JsonDocument.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteShape.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "core/FlightModel.h"
#include "LethalShapes.h"

namespace {

using ov::JsonDocument;
using ov::JsonView;

const std::filesystem::path kAssets = ORVANTIS_SOURCE_ASSETS;

/// Resource paths of every level file, in level order.
std::vector<std::string> LevelPaths() {
    std::vector<std::pair<int, std::string>> found;
    const std::regex name("Level([0-9]+)\\.json");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Prefabs" / "Level", ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) found.emplace_back(std::stoi(m[1]), "Prefabs/Level/Level" + m[1].str());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [n, p] : found) paths.push_back(p);
    return paths;
}

/// The warnings the physics layer gives for shapes it refuses or bodies it cannot place.
std::vector<std::string> PhysicsLines(const std::string& log) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find("Physics:") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

template <class T>
void CollectAll(ov::GameObject& root, std::vector<T*>& out) {
    root.GetComponentsInChildren<T>(out, true);
}

class LevelCheckTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine_ =
            ov::EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = kAssets, .parts = {ov::EnginePart::Physics}}
                .Build();
        physics_ = engine_->Find<ov::PhysicsWorld>();
        ov::Log::TakeCaptured();
    }
    void TearDown() override { engine_.reset(); }

    ov::GameObject* Build() {
        ov::GameObject* level = engine_->templates().Instantiate(GetParam(), engine_->scene());
        EXPECT_NE(level, nullptr) << ov::Log::TakeCaptured();
        return level;
    }

    /// The level's sections by number, as named under its root.
    std::map<int, ov::GameObject*> Sections(ov::GameObject& level) {
        std::map<int, ov::GameObject*> sections;
        const std::regex name("Section([0-9]+)");
        for (const auto& child : level.Children()) {
            std::smatch m;
            if (std::regex_match(child->name, m, name)) {
                const int n = std::stoi(m[1]);
                EXPECT_EQ(m[1].str(), std::to_string(n)) << "leading zeros in " << child->name;
                EXPECT_TRUE(sections.emplace(n, child.get()).second) << "two objects named " << child->name;
            }
        }
        return sections;
    }

    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
    ov::PhysicsWorld* physics_ = nullptr;
};

TEST_P(LevelCheckTest, LoadsWithoutAnError) {
    EXPECT_EQ(engine_->templates().Check(GetParam(), engine_->scene()), "");
}

TEST_P(LevelCheckTest, SectionsAreNumberedFromOneWithoutGapsAndCounted) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr) << "the level root carries no LevelController";
    const auto sections = Sections(*level);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.begin()->first, 1);
    EXPECT_EQ(sections.rbegin()->first, static_cast<int>(sections.size())) << "a section number is missing";
    EXPECT_EQ(controller->totalSections, static_cast<int>(sections.size()));
    EXPECT_TRUE(sections.at(1)->ActiveSelf()) << "the first section must be visible at load";
}

TEST_P(LevelCheckTest, CheckpointsLeadThroughEverySectionToOneFinalCheckpoint) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const auto sections = Sections(*level);
    const int n = static_cast<int>(sections.size());
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);

    int finals = 0;
    std::set<int> closed;
    for (CheckPoint* cp : checkpoints) {
        const std::string where = cp->gameObject().Path();
        // The section lookup of the checkpoint: its grandparent's children, else its
        // great-grandparent's.
        ov::GameObject* up2 = cp->gameObject().Parent() ? cp->gameObject().Parent()->Parent() : nullptr;
        ov::GameObject* up3 = up2 ? up2->Parent() : nullptr;
        auto reachable = [&](int id) {
            const std::string name = "Section" + std::to_string(id);
            return (up2 && up2->FindChild(name)) || (up3 && up3->FindChild(name));
        };
        if (cp->isFinal) {
            ++finals;
            EXPECT_EQ(cp->sectionId, n) << where << ": the final checkpoint closes the last section";
            continue;
        }
        EXPECT_TRUE(sections.count(cp->sectionId)) << where << ": no Section" << cp->sectionId;
        EXPECT_TRUE(reachable(cp->sectionId)) << where << " cannot find Section" << cp->sectionId;
        EXPECT_TRUE(reachable(cp->sectionId + 1)) << where << " cannot find Section" << cp->sectionId + 1;
        EXPECT_NE(cp->addCameraPos, (ov::Vec3{0, 0, 0})) << where << " does not move the camera";
        EXPECT_TRUE(closed.insert(cp->sectionId).second) << "two checkpoints close Section" << cp->sectionId;
    }
    EXPECT_EQ(finals, 1);
    for (int id = 1; id < n; ++id) EXPECT_TRUE(closed.count(id)) << "Section" << id << " has no way out";
}

TEST_P(LevelCheckTest, DoorIsSet) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->door.Get(), nullptr);
}

TEST_P(LevelCheckTest, PhysicsAcceptsEveryColliderOfEverySection) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const auto sections = Sections(*level);
    // Sections are built as the player reaches them: show each in turn, as the checkpoints do.
    for (auto& [id, section] : sections) {
        for (auto& [other, s] : sections) s->SetActive(other == id);
        for (int i = 0; i < 3; ++i) engine_->Frame(1.0f / 60.0f);
        const std::vector<std::string> lines = PhysicsLines(ov::Log::TakeCaptured());
        EXPECT_TRUE(lines.empty()) << section->name << ": " << (lines.empty() ? "" : lines.front());
        std::vector<ov::Collider*> colliders;
        section->GetComponentsInChildren<ov::Collider>(colliders);
        EXPECT_FALSE(colliders.empty()) << section->name << " has no colliders";
        for (ov::Collider* c : colliders)
            EXPECT_GT(c->FixtureCount(), 0u) << c->gameObject().Path() << " " << c->TypeName() << ": "
                                             << c->RefusedReason();
    }
}

// ---------------------------------------------------------------------------------------------
// Fair to the eye.

/// An axis-aligned box in a section's own coordinates (its origin is the middle of the view).
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Add(const Box& b) { Add(b.x0, b.y0), Add(b.x1, b.y1); }
    bool Empty() const { return x0 > x1; }
    bool Overlaps(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
    bool Contains(const Box& b, float slack) const {
        return b.x0 >= x0 - slack && b.x1 <= x1 + slack && b.y0 >= y0 - slack && b.y1 <= y1 + slack;
    }
    float DistanceTo(float x, float y) const {
        const float dx = std::max({x0 - x, 0.0f, x - x1}), dy = std::max({y0 - y, 0.0f, y - y1});
        return std::hypot(dx, dy);
    }
};

JsonDocument ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return JsonDocument::Parse(text.str());
}

/// What the camera shows at aspect ratio RATIO, in section coordinates, and where the HUD's
/// lowest part ends (the camera keeps 24 m of width up to 2.3:1 and 10 m of height beyond).
struct View {
    float halfWidth, halfHeight, hudBottom;
};
View ViewAt(float ratio, float hudPixels) {
    const float half = ratio >= 2.3f ? 5.0f : 12.0f / ratio;
    return {half * ratio, half, half - 2 * half * hudPixels / 720.0f};
}

/// The HUD's depth from the top of the 720-pixel canvas: the lowest edge of its top-anchored
/// parts that stay on screen through a run (a part the template keeps hidden, such as the split
/// time shown for a moment after a checkpoint, does not count).
float HudPixels() {
    const JsonDocument doc = ReadJson(kAssets / "Prefabs" / "UI" / "UILevelMain.json");
    float deepest = 0;
    const JsonView children = doc.Root().Get("children");
    for (size_t i = 0; i < children.Size(); ++i) {
        const JsonView active = children.At(i).Get("active");
        if (active.IsBool() && !active.AsBool()) continue;
        const JsonView comps = children.At(i).Get("components");
        for (size_t k = 0; k < comps.Size(); ++k) {
            const JsonView c = comps.At(k);
            if (c.Get("type").AsString() != "RectTransform") continue;
            if (c.Get("anchorMin").At(1).AsNumber() != 1) continue;
            const float top = -static_cast<float>(c.Get("anchoredPosition").At(1).AsNumber());
            const float pivotY = static_cast<float>(c.Get("pivot").At(1).AsNumber());
            const float h = static_cast<float>(c.Get("sizeDelta").At(1).AsNumber());
            deepest = std::max(deepest, top + h * pivotY);
        }
    }
    return deepest;
}

/// The part of the world that is in view at every supported aspect ratio, below the HUD.
Box SafeView() {
    const float hud = HudPixels();
    Box safe{-1e9f, -1e9f, 1e9f, 1e9f};
    for (float ratio : {4.0f / 3.0f, 16.0f / 9.0f, 19.5f / 9.0f, 2.3f, 2.35f, 2.4f}) {
        const View v = ViewAt(ratio, hud);
        safe.x0 = std::max(safe.x0, -v.halfWidth), safe.x1 = std::min(safe.x1, v.halfWidth);
        safe.y0 = std::max(safe.y0, -v.halfHeight), safe.y1 = std::min(safe.y1, v.hudBottom);
    }
    return safe;
}

ov::Vec3 Local(const ov::GameObject& section, ov::Vec3 world) {
    const ov::Vec3 origin = section.Position();
    return {world.x - origin.x, world.y - origin.y, 0};
}

/// The collider's outline as it stands now, as a box in section coordinates.
Box ColliderBox(const ov::GameObject& section, const ov::Collider& c) {
    ov::ColliderGeometry g;
    std::string error;
    Box b;
    if (!c.Describe(g, error)) return b;
    const ov::GameObject& o = c.gameObject();
    if (g.kind == ov::ColliderGeometry::Kind::Circle) {
        const ov::Vec3 p = Local(section, o.TransformPoint({g.points[0].x, g.points[0].y, 0}));
        const ov::Vec2 s = o.LossyScale();
        const float r = g.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        b.Add(p.x - r, p.y - r), b.Add(p.x + r, p.y + r);
        return b;
    }
    for (ov::Vec2 q : g.points) {
        const ov::Vec3 p = Local(section, o.TransformPoint({q.x, q.y, 0}));
        b.Add(p.x, p.y);
    }
    return b;
}

/// Where a renderer draws, as a box in section coordinates.
Box DrawnBox(const ov::GameObject& section, const ov::Component& r) {
    Box b;
    const ov::GameObject& o = r.gameObject();
    if (auto* sr = dynamic_cast<const ov::SpriteRenderer*>(&r)) {
        const ov::Vec2 size = sr->size;
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                const ov::Vec3 p = Local(section, o.TransformPoint({(u - sr->pivot.x) * size.x, (v - sr->pivot.y) * size.y, 0}));
                b.Add(p.x, p.y);
            }
    } else if (auto* shape = dynamic_cast<const ov::SpriteShape*>(&r)) {
        for (ov::Vec2 q : shape->points) {
            const ov::Vec3 p = Local(section, o.TransformPoint({q.x, q.y, 0}));
            b.Add(p.x, p.y);
        }
    }
    return b;
}

/// The closest ancestor (or the object itself) that moves it during play, or null.
const ov::GameObject* Mover(const ov::GameObject& o) {
    for (const ov::GameObject* p = &o; p; p = p->Parent()) {
        if (p->GetComponent<ov::SplineFollower>() || p->GetComponent<ov::Animator>()) return p;
        if (p->name.rfind("Section", 0) == 0) break;
    }
    return nullptr;
}

/// Everywhere a lethal collider can be during play: its box, carried along its mover's path, or
/// for an animated mover the whole circle its parts sweep round it.
Box ReachBox(const ov::GameObject& section, const ov::Collider& c) {
    Box now = ColliderBox(section, c);
    const ov::GameObject* mover = Mover(c.gameObject());
    if (!mover || now.Empty()) return now;
    if (auto* follower = mover->GetComponent<ov::SplineFollower>()) {
        // The follower puts its object at the place it was created plus the point of the path.
        Box all = now;
        for (ov::Vec2 q : follower->points) all.Add(Box{now.x0 + q.x, now.y0 + q.y, now.x1 + q.x, now.y1 + q.y});
        return all;
    }
    // An animation may turn the collider (sweep its corners through every angle the clip takes it
    // to, round the object it turns) or slide it (grow the box by the largest slide the clip
    // makes; a laser beam parked far away while it is off does not count).
    Box b = now;
    float slideX = 0, slideY = 0;
    for (const auto& state : mover->GetComponent<ov::Animator>()->states)
        for (const auto& track : state.clip.tracks) {
            if (track.property == ov::AnimatedProperty::Rotation) {
                const ov::GameObject* pivot = track.target.empty() ? mover : mover->FindPath(track.target);
                if (!pivot) continue;
                const ov::Vec3 centre = Local(section, pivot->Position());
                const float base = pivot->localEulerAngles().z;
                for (float t = 0; t <= state.clip.duration + 1e-4f; t += state.clip.duration / 96) {
                    ov::AnimationKey k;
                    if (!track.Sample(t, k)) continue;
                    const float a = (k.values[0] - base) * 3.14159265f / 180.0f;
                    for (float x : {now.x0, now.x1})
                        for (float y : {now.y0, now.y1}) {
                            const float dx = x - centre.x, dy = y - centre.y;
                            b.Add(centre.x + dx * std::cos(a) - dy * std::sin(a), centre.y + dx * std::sin(a) + dy * std::cos(a));
                        }
                }
            }
            if (track.property != ov::AnimatedProperty::Position) continue;
            for (const auto& k : track.keys) {
                if (std::fabs(k.values[1]) >= 100) continue;
                slideX = std::max(slideX, std::fabs(k.values[0])), slideY = std::max(slideY, std::fabs(k.values[1]));
            }
        }
    return {b.x0 - slideX, b.y0 - slideY, b.x1 + slideX, b.y1 + slideY};
}

std::vector<ov::Collider*> LethalColliders(ov::GameObject& section) {
    std::vector<ov::Collider*> all, lethal;
    section.GetComponentsInChildren<ov::Collider>(all, true);
    for (ov::Collider* c : all)
        if (!c->isTrigger() && c->gameObject().GetComponent<Obstacle>()) lethal.push_back(c);
    return lethal;
}

/// The player's collider as a circle: the farthest corner of its outline from the centre.
float PlayerRadius() {
    const JsonDocument doc = ReadJson(kAssets / "Prefabs" / "Player.json");
    const JsonView comps = doc.Root().Get("components");
    for (size_t k = 0; k < comps.Size(); ++k) {
        if (comps.At(k).Get("type").AsString() != "PolygonCollider2D") continue;
        const JsonView pts = comps.At(k).Get("points");
        float cx = 0, cy = 0;
        for (size_t i = 0; i < pts.Size(); ++i) cx += pts.At(i).At(0).AsNumber(), cy += pts.At(i).At(1).AsNumber();
        cx /= pts.Size(), cy /= pts.Size();
        float r = 0;
        for (size_t i = 0; i < pts.Size(); ++i)
            r = std::max(r, std::hypot(static_cast<float>(pts.At(i).At(0).AsNumber()) - cx,
                                       static_cast<float>(pts.At(i).At(1).AsNumber()) - cy));
        return r;
    }
    return 0;
}

/// The ring picture's outer edge, as a share of half the sprite's size (the stroke of its outer
/// circle ends 131 of 128 pixels from the middle).
constexpr float kRingPictureEdge = 131.0f / 128.0f;

float TriggerRadius(const CheckPoint& cp) {
    auto* circle = cp.gameObject().GetComponent<ov::CircleCollider2D>();
    return circle ? circle->radius() * std::fabs(cp.gameObject().LossyScale().x) : 0;
}

TEST_P(LevelCheckTest, EverythingThatKillsIsInViewBelowTheHudAtEveryAspectRatio) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const Box safe = SafeView();
    ASSERT_LT(safe.y1, 4.0f) << "the HUD's depth was not read";
    for (auto& [id, section] : Sections(*level)) {
        // The frame: the lethal blocks that span the view are the floor and the ceiling; the
        // corridor between them is where the player can be.
        float floorTop = -1e9f, ceilingBottom = 1e9f, rightWall = 1e9f;
        const auto lethal = LethalColliders(*section);
        for (ov::Collider* c : lethal) {
            const Box b = ColliderBox(*section, *c);
            if (b.x0 <= safe.x0 && b.x1 >= safe.x1) {
                if (b.y1 <= 0) floorTop = std::max(floorTop, b.y1);
                if (b.y0 >= 0) ceilingBottom = std::min(ceilingBottom, b.y0);
            }
        }
        for (ov::Collider* c : lethal) {
            const Box b = ColliderBox(*section, *c);
            if (b.x0 > 8 && b.y0 <= floorTop + 0.01f && b.y1 >= ceilingBottom - 0.01f) rightWall = std::min(rightWall, b.x0);
        }
        const std::string where = section->name;
        EXPECT_GE(floorTop, safe.y0) << where << ": the lethal floor lies below the view at 2.4:1";
        EXPECT_LE(ceilingBottom, safe.y1) << where << ": the lethal ceiling lies above the view or under the HUD";
        EXPECT_LE(rightWall, safe.x1) << where << ": the lethal right wall lies beyond the view at 2.3:1";
        const Box corridor{safe.x0, floorTop, rightWall, ceilingBottom};
        for (ov::Collider* c : lethal) {
            const Box reach = ReachBox(*section, *c);
            EXPECT_TRUE(reach.Overlaps(corridor)) << c->gameObject().Path() << " kills out of sight";
        }
    }
}

TEST_P(LevelCheckTest, RingsCatchWhereTheyAreDrawn) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);
    ASSERT_FALSE(checkpoints.empty());
    for (CheckPoint* cp : checkpoints) {
        ov::GameObject* ring = cp->gameObject().FindChild("Ring");
        ASSERT_NE(ring, nullptr) << cp->gameObject().Path() << " has no ring drawn";
        auto* sr = ring->GetComponent<ov::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        const float drawn = sr->size.x / 2 * kRingPictureEdge * std::fabs(ring->LossyScale().x);
        EXPECT_NEAR(TriggerRadius(*cp), drawn, 0.02f) << cp->gameObject().Path();
    }
}

TEST_P(LevelCheckTest, EveryHeightARingCatchesAtLeadsIntoAClearEntry) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const auto sections = Sections(*level);
    const Box safe = SafeView();
    const float player = PlayerRadius();
    ASSERT_GT(player, 0.1f);
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);
    for (CheckPoint* cp : checkpoints) {
        if (cp->isFinal || !sections.count(cp->sectionId + 1)) continue;
        ov::GameObject& next = *sections.at(cp->sectionId + 1);
        const ov::Vec3 ring = cp->gameObject().Position();
        const float catchAt = TriggerRadius(*cp) + player;
        std::vector<std::pair<Box, std::string>> solids;
        for (ov::Collider* c : LethalColliders(next)) solids.emplace_back(ReachBox(next, *c), c->gameObject().Path());
        for (float h = -catchAt; h <= catchAt + 1e-4f; h += catchAt / 20) {
            // Flying in from the left at this height, the player touches the trigger here and
            // comes out 2.5 m further on, in the next section's view.
            const float x = ring.x - std::sqrt(std::max(0.0f, catchAt * catchAt - h * h)) + 2.5f;
            const ov::Vec3 out = Local(next, {x, ring.y + h, 0});
            EXPECT_GE(out.x - player, safe.x0) << cp->gameObject().Path() << " lets the player out off screen at height " << h;
            for (const auto& [box, path] : solids) {
                if (box.Empty()) continue;
                ASSERT_GE(box.DistanceTo(out.x, out.y), 1.0f + player)
                    << cp->gameObject().Path() << ": a player caught " << h << " m from its middle comes out at (" << out.x
                    << ", " << out.y << "), too close to " << path << " (within " << box.x0 << ".." << box.x1 << ", "
                    << box.y0 << ".." << box.y1 << ")";
            }
        }
    }
}

TEST_P(LevelCheckTest, TheDoorIsTheExit) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    ov::GameObject* door = controller->door.Get();
    ASSERT_NE(door, nullptr);
    std::vector<CheckPoint*> checkpoints;
    CollectAll(*level, checkpoints);
    const CheckPoint* last = nullptr;
    for (CheckPoint* cp : checkpoints)
        if (cp->isFinal) last = cp;
    ASSERT_NE(last, nullptr);
    const ov::Vec3 ring = last->gameObject().Position(), doorway = door->Position();
    // The final ring sits in the doorway...
    EXPECT_NEAR(ring.x, doorway.x, 0.05f);
    EXPECT_NEAR(ring.y, doorway.y, 0.05f);
    // ...and takes a player who touches any part of the door's picture.
    const float player = PlayerRadius();
    const float catchAt = TriggerRadius(*last) + player;
    ov::GameObject* section = last->gameObject().Parent();
    ASSERT_NE(section, nullptr);
    std::vector<ov::SpriteRenderer*> pictures;
    door->GetComponentsInChildren<ov::SpriteRenderer>(pictures, true);
    ASSERT_FALSE(pictures.empty()) << "the door is not drawn";
    const ov::Vec3 centre = Local(*section, ring);
    for (ov::SpriteRenderer* picture : pictures) {
        const Box b = DrawnBox(*section, *picture);
        for (float x : {b.x0, b.x1})
            for (float y : {b.y0, b.y1})
                EXPECT_LE(std::hypot(x - centre.x, y - centre.y), catchAt + player)
                    << "a player touching the door's corner (" << x << ", " << y << ") is not in the ring";
    }
    // Nothing that kills is within reach of a player the ring is taking.
    for (ov::Collider* c : LethalColliders(*section))
        EXPECT_GE(ReachBox(*section, *c).DistanceTo(centre.x, centre.y), catchAt + player + 0.2f)
            << c->gameObject().Path() << " kills a player who aims at the door";
}

TEST_P(LevelCheckTest, EveryHazardIsDrawnWhereItKillsAndMovesWithItsPicture) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    for (auto& [id, section] : Sections(*level)) {
        for (ov::Collider* c : LethalColliders(*section)) {
            // The picture is on the collider's object or below it, so it goes where the collider goes.
            const Box solid = ColliderBox(*section, *c);
            std::vector<ov::Component*> renderers;
            c->gameObject().GetComponentsInChildren<ov::Component>(renderers, true);
            Box drawn;
            for (ov::Component* r : renderers)
                if (dynamic_cast<ov::SpriteRenderer*>(r) || dynamic_cast<ov::SpriteShape*>(r)) drawn.Add(DrawnBox(*section, *r));
            ASSERT_FALSE(drawn.Empty()) << c->gameObject().Path() << " kills but is not drawn";
            EXPECT_TRUE(drawn.Contains(solid, 0.12f)) << c->gameObject().Path() << " kills beyond its picture";
        }
    }
}

TEST_P(LevelCheckTest, LaserGatesShowTheirLineWhileOff) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    std::vector<ov::Animator*> animators;
    level->GetComponentsInChildren<ov::Animator>(animators, true);
    for (ov::Animator* a : animators) {
        ov::GameObject* warn = a->gameObject().FindChild("Warn");
        ov::GameObject* beam = a->gameObject().FindChild("Beam");
        if (!warn || !beam) continue;
        auto* line = warn->GetComponent<ov::SpriteRenderer>();
        auto* ray = beam->GetComponent<ov::SpriteRenderer>();
        ASSERT_TRUE(line && ray);
        EXPECT_NEAR(line->size.x, ray->size.x, 0.01f) << warn->Path() << " does not run the beam's length";
        bool animated = false;
        for (const auto& state : a->states)
            for (const auto& track : state.clip.tracks) {
                if (track.target != "Warn" || track.property != ov::AnimatedProperty::Alpha) continue;
                animated = true;
                float lowest = 1, highest = 0;
                for (float t = 0; t <= state.clip.duration; t += 0.01f) {
                    ov::AnimationKey k;
                    ASSERT_TRUE(track.Sample(t, k));
                    lowest = std::min(lowest, k.values[0]), highest = std::max(highest, k.values[0]);
                }
                EXPECT_GE(lowest, 0.25f) << warn->Path() << ": the gate's line vanishes while it is off";
                EXPECT_GE(highest, lowest + 0.4f) << warn->Path() << ": no warning before the beam comes on";
            }
        EXPECT_TRUE(animated) << a->gameObject().Path() << " never warns";
    }
}

// ---------------------------------------------------------------------------------------------
// Fair to a person: time to read a section before its first obstacle, a whole cycle of its first
// moving hazard seen before it can be touched, and a way on from every height a ring takes the
// player at, for a hand that reacts 0.2 s late.

constexpr float kCruise = 4.2f;       // m/s, how fast a player drifts through a section
constexpr float kFastest = 5.0f;      // m/s, the fastest the robot flies forwards
constexpr float kReadingTime = 1.0f;  // s from a section's appearing to its first obstacle
constexpr float kReaction = 0.2f;     // s, the slowest reaction the levels are made for
constexpr int kWindowFrames = 8;      // frames the first correction after a ring may move

/// The player's collider as a circle: its centre's offset from the object and its radius.
struct PlayerCircle {
    float cx = 0, cy = 0, r = 0.31f, startX = -9, startY = 0.54f;
};
PlayerCircle ReadPlayerCircle() {
    PlayerCircle p;
    const JsonDocument doc = ReadJson(kAssets / "Prefabs" / "Player.json");
    const JsonView pos = doc.Root().Get("transform").Get("position");
    if (pos.Size() >= 2)
        p.startX = static_cast<float>(pos.At(0).AsNumber()), p.startY = static_cast<float>(pos.At(1).AsNumber());
    const JsonView comps = doc.Root().Get("components");
    for (size_t k = 0; k < comps.Size(); ++k) {
        if (comps.At(k).Get("type").AsString() != "PolygonCollider2D") continue;
        const JsonView pts = comps.At(k).Get("points");
        for (size_t i = 0; i < pts.Size(); ++i)
            p.cx += static_cast<float>(pts.At(i).At(0).AsNumber()),
                p.cy += static_cast<float>(pts.At(i).At(1).AsNumber());
        p.cx /= pts.Size(), p.cy /= pts.Size();
    }
    p.r = PlayerRadius();
    return p;
}

FlightModel ReadFlight() {
    FlightModel f;
    const JsonDocument doc = ReadJson(kAssets / "Prefabs" / "Player.json");
    const JsonView comps = doc.Root().Get("components");
    for (size_t k = 0; k < comps.Size(); ++k) {
        const JsonView c = comps.At(k);
        auto num = [&](const char* name, float fallback) {
            const JsonView v = c.Get(name);
            return v.IsNumber() ? static_cast<float>(v.AsNumber()) : fallback;
        };
        if (c.Get("type").AsString() == "PlayerController") {
            f.thrustV = num("speedV", 6) * num("accelerateV", 6);
            f.thrustH = num("speedH", 4) * num("accelerateH", 2.5f);
            f.floorH = num("speedH", 4);
        } else if (c.Get("type").AsString() == "Rigidbody2D") {
            f.gravity = -9.81f * num("gravityScale", 1.8f);
            f.drag = num("linearDrag", 2);
        }
    }
    return f;
}

/// The lethal colliders of a section that are not its frame (the floor, the ceiling and the
/// right wall), with where they can be during play.
struct Hazard {
    ov::Collider* collider;
    Box reach;  // section coordinates
    const ov::GameObject* mover;
};
std::vector<Hazard> Hazards(ov::GameObject& section) {
    std::vector<Hazard> out;
    for (ov::Collider* c : LethalColliders(section)) {
        const Box b = ColliderBox(section, *c);
        const bool spans = b.x1 - b.x0 > 20;
        const bool rightWall = b.x0 > 11 && b.y1 - b.y0 > 7;
        if (spans || rightWall) continue;
        out.push_back({c, ReachBox(section, *c), Mover(c->gameObject())});
    }
    return out;
}

/// The seconds after which a moving hazard's motion repeats.
float CycleOf(const ov::GameObject& mover) {
    if (auto* f = mover.GetComponent<ov::SplineFollower>()) {
        float length = 0;
        const auto& pts = f->points;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            length += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
        if (f->wrapMode == ov::SplineFollower::WrapMode::Loop && pts.size() > 1)
            length += std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
        else
            length *= 2;
        return f->speed > 0 ? length / f->speed : 1e9f;
    }
    auto* a = mover.GetComponent<ov::Animator>();
    if (!a || a->states.empty()) return 0;
    const float clip = a->states.front().clip.duration;
    // A bar through its hub looks the same after half a turn.
    return mover.name.rfind("RotatingBar", 0) == 0 ? clip / 2 : clip;
}

/// Where a player's collider can be furthest on when section ID appears (section coordinates).
float EntryFront(ov::GameObject& level, int id, const PlayerCircle& p) {
    ov::GameObject* section = level.FindChild("Section" + std::to_string(id));
    if (!section) return 0;
    if (id == 1) return p.startX - section->Position().x + p.cx + p.r;
    float front = -1e9f;
    std::vector<CheckPoint*> checkpoints;
    CollectAll(level, checkpoints);
    for (CheckPoint* cp : checkpoints)
        if (!cp->isFinal && cp->sectionId == id - 1)
            front = std::max(front, Local(*section, cp->gameObject().Position()).x + 2.5f + p.cx + p.r);
    return front;
}

/// Sections whose first obstacle a cruising player reaches sooner than the reading time.
std::vector<std::string> ReadingTimeFaults(ov::GameObject& level) {
    std::vector<std::string> faults;
    const PlayerCircle p = ReadPlayerCircle();
    for (const auto& child : level.Children()) {
        if (child->name.rfind("Section", 0) != 0) continue;
        const int id = std::atoi(child->name.c_str() + 7);
        const float front = EntryFront(level, id, p);
        for (const Hazard& h : Hazards(*child)) {
            const float seconds = (h.reach.x0 - front) / kCruise;
            if (seconds < kReadingTime - 0.05f)
                faults.push_back(h.collider->gameObject().Path() + " is reached " + std::to_string(seconds) +
                                 " s after its section appears");
        }
    }
    return faults;
}

/// Sections whose first moving hazard can be touched before a whole cycle of it was seen.
std::vector<std::string> FirstMoverFaults(ov::GameObject& level) {
    std::vector<std::string> faults;
    const PlayerCircle p = ReadPlayerCircle();
    for (const auto& child : level.Children()) {
        if (child->name.rfind("Section", 0) != 0) continue;
        const int id = std::atoi(child->name.c_str() + 7);
        const Hazard* first = nullptr;
        const std::vector<Hazard> hazards = Hazards(*child);
        for (const Hazard& h : hazards)
            if (h.mover && (!first || h.reach.x0 < first->reach.x0)) first = &h;
        if (!first) continue;
        const float cycle = CycleOf(*first->mover);
        const float seen = (first->reach.x0 - EntryFront(level, id, p)) / kFastest;
        if (seen < cycle - 0.02f)
            faults.push_back(first->collider->gameObject().Path() + " can be touched " + std::to_string(seen) +
                             " s after its section appears, its cycle takes " + std::to_string(cycle) + " s");
    }
    return faults;
}

/// The openings along the way past an obstacle: for columns every quarter metre, the heights
/// (of the player's centre) between which its circle keeps clear of every shape.
struct Openings {
    float x0 = 0;
    std::vector<std::vector<std::pair<float, float>>> columns;

    /// Where to aim at X, for a player now steering for TARGET: inside the opening nearest to it.
    float Aim(float x, float target) const {
        if (columns.empty()) return target;
        const int i = std::clamp(static_cast<int>((x - x0) / 0.25f), 0, static_cast<int>(columns.size()) - 1);
        float best = target, gap = 1e9f;
        for (auto [a, b] : columns[i]) {
            const float aim = std::clamp(target, std::min(a + 0.5f, (a + b) / 2), std::max(b - 0.5f, (a + b) / 2));
            if (std::fabs(aim - target) < gap) gap = std::fabs(aim - target), best = aim;
        }
        return best;
    }
};

Openings OpeningsAlong(float x0, float x1, float yLow, float yHigh, const std::vector<ov::ColliderGeometry>& shapes,
                       const PlayerCircle& p) {
    Openings o;
    o.x0 = x0;
    for (float x = x0; x <= x1; x += 0.25f) {
        std::vector<std::pair<float, float>> column;
        bool inside = false;
        for (float y = yLow; y <= yHigh; y += 0.05f) {
            bool clear = true;
            for (const ov::ColliderGeometry& g : shapes)
                if (levels::DistanceTo(g, {x, y}) < p.r + 0.15f) clear = false;
            if (clear && !inside) column.push_back({y, y});
            if (clear) column.back().second = y;
            inside = clear;
        }
        o.columns.push_back(column);
    }
    return o;
}

/// Whether a player at S, carrying on as it was (holding or not) until frame STEERFROM and then
/// steering through the openings ahead, keeps clear of SHAPES until it is past PASTX.
bool Steers(FlightState s, bool hold, int steerFrom, const Openings& open, float pastX,
            const std::vector<ov::ColliderGeometry>& shapes, const PlayerCircle& p, const FlightModel& f) {
    float target = s.y + p.cy;
    for (int step = 0; step < 300 && s.x < pastX; ++step) {
        if (step * f.dt * 120 >= steerFrom) {
            // The openings of the next 2.5 m, in turn, from the height it steers for now.
            for (float ahead = 0.25f; ahead <= 2.5f; ahead += 0.25f) target = open.Aim(s.x + ahead, target);
            hold = s.y + p.cy + 0.3f * s.vy < target;
        }
        s = f.Step(s, hold);
        for (const ov::ColliderGeometry& g : shapes)
            if (levels::DistanceTo(g, {s.x + p.cx, s.y + p.cy}) < p.r) return false;
    }
    return s.x >= pastX;
}

/// Rings whose catch heights leave a hand that reacts late less than the window to get through
/// the next section's first obstacle.
std::vector<std::string> CatchHeightFaults(ov::GameObject& level) {
    std::vector<std::string> faults;
    const PlayerCircle p = ReadPlayerCircle();
    const FlightModel flight = ReadFlight();
    std::vector<CheckPoint*> checkpoints;
    CollectAll(level, checkpoints);
    for (CheckPoint* cp : checkpoints) {
        if (cp->isFinal) continue;
        ov::GameObject* next = level.FindChild("Section" + std::to_string(cp->sectionId + 1));
        if (!next) continue;
        // The first obstacle that stands still, up to the first moving one (which a whole cycle's
        // distance keeps far off), and everything static before it.
        const std::vector<Hazard> hazards = Hazards(*next);
        float moverX = 1e9f;
        for (const Hazard& h : hazards)
            if (h.mover) moverX = std::min(moverX, h.reach.x0);
        const Hazard* first = nullptr;
        for (const Hazard& h : hazards)
            if (!h.mover && h.reach.x0 < moverX && (!first || h.reach.x0 < first->reach.x0)) first = &h;
        if (!first) continue;
        const ov::Vec3 origin = next->Position();
        const float pastX = origin.x + first->reach.x1 + p.r + 0.2f;
        std::vector<ov::ColliderGeometry> shapes;
        for (ov::Collider* c : LethalColliders(*next)) {
            if (Mover(c->gameObject())) continue;
            ov::ColliderGeometry g;
            if (levels::WorldGeometry(*c, g)) shapes.push_back(g);
        }
        const Openings open =
            OpeningsAlong(origin.x + first->reach.x0 - 1.0f, pastX + 1.0f, origin.y - 4.6f, origin.y + 3.0f, shapes, p);
        if (std::any_of(open.columns.begin(), open.columns.end(), [](const auto& c) { return c.empty(); })) {
            faults.push_back(first->collider->gameObject().Path() + " leaves no way through");
            continue;
        }
        const ov::Vec3 ring = cp->gameObject().Position();
        const float catchAt = TriggerRadius(*cp) + p.r;
        for (float h = -catchAt; h <= catchAt + 1e-4f; h += catchAt / 5) {
            const float outX = ring.x - std::sqrt(std::max(0.0f, catchAt * catchAt - h * h)) + 2.5f;
            const float outY = ring.y + h - p.cy;
            for (float vy : {0.0f})
                for (bool hold : {false, true}) {
                    const FlightState start{outX - p.cx, outY, kCruise, vy};
                    int run = 0, best = 0;
                    const int reaction = static_cast<int>(kReaction * 120);
                    for (int k = 0; k < 60 && best < kWindowFrames; ++k) {
                        run = Steers(start, hold, reaction + k, open, pastX, shapes, p, flight) ? run + 1 : 0;
                        best = std::max(best, run);
                    }
                    if (best < kWindowFrames) {
                        char line[256];
                        std::snprintf(line, sizeof line,
                                      " taken %.2f m from its middle (%s, vertical speed %.0f) leaves %d frames "
                                      "to get past ",
                                      h, hold ? "holding" : "released", vy, best);
                        faults.push_back(cp->gameObject().Path() + line + first->collider->gameObject().Path());
                        h = catchAt + 1;  // one fault a ring is enough
                        break;
                    }
                }
        }
    }
    return faults;
}

TEST_P(LevelCheckTest, ASectionsFirstObstacleIsReachedASecondAfterTheSectionAppears) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const std::vector<std::string> faults = ReadingTimeFaults(*level);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(LevelCheckTest, ASectionsFirstMovingHazardShowsAWholeCycleBeforeItCanBeTouched) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const std::vector<std::string> faults = FirstMoverFaults(*level);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(LevelCheckTest, EveryHeightARingCatchesAtLeavesALateHandAWayPastTheNextFirstObstacle) {
    ov::GameObject* level = Build();
    ASSERT_NE(level, nullptr);
    const std::vector<std::string> faults = CatchHeightFaults(*level);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// The rules above catch what they are for: a shipped level, changed the way each rule forbids,
// fails that rule and only that one.
class PlantedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ =
            ov::EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = kAssets, .parts = {ov::EnginePart::Physics}}
                .Build();
        ov::Log::TakeCaptured();
    }
    ov::GameObject* Load(const std::string& path) {
        ov::GameObject* level = engine_->templates().Instantiate(path, engine_->scene());
        EXPECT_NE(level, nullptr) << ov::Log::TakeCaptured();
        return level;
    }
    /// The first hazard of SECTION that stands still (or moves, with MOVING).
    static ov::GameObject* FirstHazard(ov::GameObject& section, bool moving) {
        ov::GameObject* best = nullptr;
        float x = 1e9f;
        for (const Hazard& h : Hazards(section)) {
            if ((h.mover != nullptr) != moving || h.reach.x0 >= x) continue;
            x = h.reach.x0;
            best = h.mover ? const_cast<ov::GameObject*>(h.mover) : &h.collider->gameObject();
        }
        return best;
    }
    ov::test::TempDir dir_;
    std::unique_ptr<ov::Engine> engine_;
};

TEST_F(PlantedLevelTest, AnObstacleMovedNearTheEntryFailsTheReadingTime) {
    ov::GameObject* level = Load("Prefabs/Level/Level2");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(ReadingTimeFaults(*level).empty());
    // Level 2's last section is made of windows.
    ov::GameObject* section = level->FindChild("Section4");
    ov::GameObject* first = section ? FirstHazard(*section, false) : nullptr;
    ASSERT_NE(first, nullptr);
    // 0.6 s from the entry at cruising speed, as the pillars of the old layouts stood.
    const ov::Vec3 at = first->localPosition();
    first->SetLocalPosition({-6.4f, at.y, at.z});
    const std::vector<std::string> faults = ReadingTimeFaults(*level);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(first->Path()), std::string::npos) << faults[0];
}

TEST_F(PlantedLevelTest, AMoverThatCanBeTouchedWithinItsFirstCycleFailsTheReadingOfMovers) {
    // Level 5 teaches moving blocks; its blocks stand far enough on for a whole cycle.
    ov::GameObject* level = Load("Prefabs/Level/Level5");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(FirstMoverFaults(*level).empty());
    ov::GameObject* mover = nullptr;
    for (const auto& child : level->Children())
        if (!mover && child->name.rfind("Section", 0) == 0) mover = FirstHazard(*child, true);
    ASSERT_NE(mover, nullptr);
    auto* follower = mover->GetComponent<ov::SplineFollower>();
    auto* animator = mover->GetComponent<ov::Animator>();
    ASSERT_TRUE(follower || animator);
    // The same place, three times slower: a cycle longer than the way to it.
    if (follower) follower->speed /= 3;
    if (animator)
        for (auto& state : animator->states) state.clip.duration *= 3;
    const std::vector<std::string> faults = FirstMoverFaults(*level);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("cycle takes"), std::string::npos) << faults[0];
}

TEST_F(PlantedLevelTest, APillarThatLeavesOnlyAGapFarFromTheRingFailsTheLateHand) {
    ov::GameObject* level = Load("Prefabs/Level/Level2");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(CatchHeightFaults(*level).empty());
    ov::GameObject* section = level->FindChild("Section4");
    ov::GameObject* first = section ? FirstHazard(*section, false) : nullptr;
    ASSERT_NE(first, nullptr);
    auto* box = first->GetComponent<ov::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // A wall from the floor to 1.3 m under the ceiling where the section's first obstacle stood:
    // only a player who climbs at once and flat out gets over it.
    const ov::Vec3 at = first->localPosition();
    const Box was = ColliderBox(*section, *first->GetComponent<ov::Collider>());
    for (const Hazard& h : Hazards(*section))  // the window's other half goes
        if (&h.collider->gameObject() != first && !h.mover && h.reach.x0 < was.x1 && h.reach.x1 > was.x0)
            h.collider->gameObject().SetLocalPosition({at.x, -30, at.z});
    box->SetSize({1.2f, 6.5f});
    first->SetLocalPosition({at.x, -4.7f + 3.25f, at.z});
    const std::vector<std::string> faults = CatchHeightFaults(*level);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("Section3/CheckPoint"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find(first->Path()), std::string::npos) << faults[0];
    EXPECT_TRUE(ReadingTimeFaults(*level).empty()) << "the planted wall keeps the reading time";
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(info.param.rfind('/') + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelCheckTest, ::testing::ValuesIn(LevelPaths()), LevelName);

// The templates the levels and the play flow build from load on their own too.
class SharedTemplateTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedTemplateTest, LoadsWithoutAnError) {
    ov::test::TempDir dir;
    ov::Engine engine(ov::EngineConfig{dir.path() / "data", kAssets, true});
    EXPECT_EQ(engine.templates().Check(GetParam(), engine.scene()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SharedTemplateTest,
    ::testing::Values("Prefabs/Player", "Prefabs/Obstacles/Wall", "Prefabs/Obstacles/Rock", "Prefabs/Obstacles/Spikes",
                      "Prefabs/Obstacles/Saw", "Prefabs/Obstacles/MovingBlock", "Prefabs/Obstacles/LaserGate",
                      "Prefabs/Obstacles/RotatingBar", "Prefabs/Obstacles/Pendulum", "Prefabs/Obstacles/Crusher",
                      "Prefabs/Obstacles/SweepLaser", "Prefabs/Obstacles/Debris",
                      "Prefabs/Level/Parts/CheckPoint", "Prefabs/Level/Parts/Door", "Prefabs/Level/Parts/Portal",
                      "Prefabs/Level/Parts/Backdrop", "Prefabs/Buff/DefenseBuff", "Effect/Prefabs/Star_A",
                      "Effect/Prefabs/Background_04_confetti"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string n = info.param.substr(info.param.rfind('/') + 1);
        n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                n.end());
        return n;
    });

}  // namespace
