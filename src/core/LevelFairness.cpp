/*
 * Measures a built level against the rules of fair play and returns each breach as a
 * FairnessFault. The constructor reads the player's start, flight values and circle and the HUD's
 * depth from the templates, and the rules measure with these. Faults joins the eight rules of
 * FaultsBeforeLateHand with LateHand, which simulates flights past the first static obstacle
 * behind a ring. Most rules compare boxes in section coordinates, from ColliderBox at rest and
 * ReachBox over a whole motion; LateHand works in world coordinates on the shapes themselves.
 */
#include "core/LevelFairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "anim/Animator.h"
#include "anim/SplineFollower.h"
#include "core/CheckPoint.h"
#include "core/ColliderShapes.h"
#include "core/LevelController.h"
#include "core/Obstacle.h"
#include "data/JsonDocument.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collider.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteShape.h"
#include "scene/GameObject.h"

namespace {

using Box = LevelFairness::Box;
using Hazard = LevelFairness::Hazard;

ov::JsonDocument ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return ov::JsonDocument::Parse(text.str());
}

/// The ring picture's outer edge, as a share of half the sprite's size (the stroke of its outer
/// circle ends 131 of 128 pixels from the middle).
constexpr float kRingPictureEdge = 131.0f / 128.0f;

template <class T>
std::vector<T*> All(ov::GameObject& root) {
    std::vector<T*> out;
    root.GetComponentsInChildren<T>(out, true);
    return out;
}

/// The level's sections (the children named "Section<N>") with their numbers, in order.
std::vector<std::pair<int, ov::GameObject*>> Sections(ov::GameObject& level) {
    std::vector<std::pair<int, ov::GameObject*>> out;
    for (const auto& child : level.Children())
        if (child->name.rfind("Section", 0) == 0) out.emplace_back(std::atoi(child->name.c_str() + 7), child.get());
    // Sorted by number, not by name: as text, Section10 would come before Section2.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

/// What the camera shows at aspect ratio RATIO, in section coordinates, and where the HUD's
/// lowest part ends (the camera keeps 24 m of width up to 2.3:1 and 10 m of height beyond).
struct View {
    float halfWidth, halfHeight, hudBottom;
};
// At 16:9 half the height is 12 / 1.78 = 6.75 m and half the width 12 m; at 2.4:1 they are 5 m and
// 12 m. The HUD's pixels are scaled from a canvas 720 high to the view's height, so 72 pixels in a
// view 10 m high end 1 m below its top.
View ViewAt(float ratio, float hudPixels) {
    const float half = ratio >= 2.3f ? 5.0f : 12.0f / ratio;
    return {half * ratio, half, half - 2 * half * hudPixels / 720.0f};
}

// Takes off the section's position alone, no turn and no scale: results are world metres measured
// from the section's origin, so they compare directly with the view's metres.
ov::Vec3 Local(const ov::GameObject& section, ov::Vec3 world) {
    const ov::Vec3 origin = section.Position();
    return {world.x - origin.x, world.y - origin.y, 0};
}

/// Where a renderer draws, as a box in section coordinates.
Box DrawnBox(const ov::GameObject& section, const ov::Component& r) {
    Box b;
    const ov::GameObject& o = r.gameObject();
    if (auto* sr = dynamic_cast<const ov::SpriteRenderer*>(&r)) {
        const ov::Vec2 size = sr->size;
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                // The four corners are transformed one by one, so a turned sprite gives the
                // upright box round its turned corners. A pivot of 0.5 and a width of 2 put the
                // corners at -1 and 1 before the transform.
                const ov::Vec3 p =
                    Local(section, o.TransformPoint({(u - sr->pivot.x) * size.x, (v - sr->pivot.y) * size.y, 0}));
                b.Add(p.x, p.y);
            }
    } else if (auto* shape = dynamic_cast<const ov::SpriteShape*>(&r)) {
        for (ov::Vec2 q : shape->points) {
            const ov::Vec3 p = Local(section, o.TransformPoint({q.x, q.y, 0}));
            b.Add(p.x, p.y);
        }
    }
    // A component that is neither kind of renderer leaves the box empty, and adding an empty box
    // is how DrawnWhereTheyKill passes over it.
    return b;
}

/// The closest ancestor (or the object itself) that moves it during play, or null.
const ov::GameObject* Mover(const ov::GameObject& o) {
    for (const ov::GameObject* p = &o; p; p = p->Parent()) {
        if (p->GetComponent<ov::SplineFollower>() || p->GetComponent<ov::Animator>()) return p;
        // Tested after the components, so a mover on the section itself still counts, while the
        // climb never reaches the level's root.
        if (p->name.rfind("Section", 0) == 0) break;
    }
    return nullptr;
}

/// Everywhere a lethal collider can be during play: its box, carried along its mover's path, or
/// for an animated mover the whole circle its parts sweep round it.
Box ReachBox(const ov::GameObject& section, const ov::Collider& c) {
    Box now = LevelFairness::ColliderBox(section, c);
    const ov::GameObject* mover = Mover(c.gameObject());
    if (!mover || now.Empty()) return now;
    if (auto* follower = mover->GetComponent<ov::SplineFollower>()) {
        // The follower puts its object at the place it was created plus the point of the path.
        Box all = now;
        // The box at rest stays part of the result: a box from 1 to 2 with path points at 0 and 3
        // reaches from 1 to 5.
        for (ov::Vec2 q : follower->points) all.Add(Box{now.x0 + q.x, now.y0 + q.y, now.x1 + q.x, now.y1 + q.y});
        return all;
    }
    // An animation may turn the collider (sweep its corners through every angle the clip takes it
    // to, round the object it turns) or slide it (grow the box by the largest slide the clip
    // makes; a laser beam parked far away while it is off does not count).
    Box b = now;
    float slideX = 0, slideY = 0;
    // Mover picked this object for a follower or an animator, and the follower case has returned
    // above, so the animator is there.
    for (const auto& state : mover->GetComponent<ov::Animator>()->states)
        for (const auto& track : state.clip.tracks) {
            if (track.property == ov::AnimatedProperty::Rotation) {
                const ov::GameObject* pivot = track.target.empty() ? mover : mover->FindPath(track.target);
                if (!pivot) continue;
                const ov::Vec3 centre = Local(section, pivot->Position());
                const float base = pivot->localEulerAngles().z;
                // The clip is looked at in 96 steps, 3.75 degrees apart for a steady full turn;
                // the small tolerance keeps rounding from losing the sample at the very end.
                for (float t = 0; t <= state.clip.duration + 1e-4f; t += state.clip.duration / 96) {
                    ov::AnimationKey k;
                    if (!track.Sample(t, k)) continue;
                    // The resting box already contains the pivot's template angle, so only the
                    // difference turns it: a base of 30 degrees and a key of 75 turn the corners
                    // by 45.
                    const float a = (k.values[0] - base) * 3.14159265f / 180.0f;
                    for (float x : {now.x0, now.x1})
                        for (float y : {now.y0, now.y1}) {
                            // The corners turned are those of the upright box, not of the
                            // collider, so for a slanted collider the swept box can be larger than
                            // the true sweep.
                            const float dx = x - centre.x, dy = y - centre.y;
                            b.Add(centre.x + dx * std::cos(a) - dy * std::sin(a),
                                  centre.y + dx * std::sin(a) + dy * std::cos(a));
                        }
                }
            }
            if (track.property != ov::AnimatedProperty::Position) continue;
            for (const auto& k : track.keys) {
                if (std::fabs(k.values[1]) >= 100) continue;
                // Slides are kept as sizes without direction: keys at x -2 and 3 make slideX 3,
                // and the box grows by 3 m to both sides.
                slideX = std::max(slideX, std::fabs(k.values[0])), slideY = std::max(slideY, std::fabs(k.values[1]));
            }
        }
    return {b.x0 - slideX, b.y0 - slideY, b.x1 + slideX, b.y1 + slideY};
}

// The one meaning of lethal for the rules below: a solid collider with an Obstacle on its own
// object. Triggers, such as the rings, are left out.
std::vector<ov::Collider*> LethalColliders(ov::GameObject& section) {
    std::vector<ov::Collider*> lethal;
    for (ov::Collider* c : All<ov::Collider>(section))
        if (!c->isTrigger() && c->gameObject().GetComponent<Obstacle>()) lethal.push_back(c);
    return lethal;
}

float TriggerRadius(const CheckPoint& cp) {
    auto* circle = cp.gameObject().GetComponent<ov::CircleCollider2D>();
    // Without a circle the radius is 0, which RingsDrawn then reports as a mismatch with the drawn
    // ring.
    return circle ? circle->radius() * std::fabs(cp.gameObject().LossyScale().x) : 0;
}

/// The seconds after which a moving hazard's motion repeats.
float CycleOf(const ov::GameObject& mover) {
    if (auto* f = mover.GetComponent<ov::SplineFollower>()) {
        float length = 0;
        const auto& pts = f->points;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            length += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
        // A loop also flies the leg back from the last point to the first; other modes count the
        // way there and back. For points (0,0), (3,0), (3,4) that is 12 m against 14 m, so at
        // speed 2 the cycle is 6 s or 7 s.
        if (f->wrapMode == ov::SplineFollower::WrapMode::Loop && pts.size() > 1)
            length += std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
        else
            length *= 2;
        // A follower that does not move gets a cycle far longer than a player could ever watch, so
        // the distance kept from it cannot satisfy MoverCycle.
        return f->speed > 0 ? length / f->speed : 1e9f;
    }
    auto* a = mover.GetComponent<ov::Animator>();
    if (!a || a->states.empty()) return 0;
    // Only the first state's clip is measured, so later states of the animator do not lengthen the
    // cycle.
    const float clip = a->states.front().clip.duration;
    // A bar through its hub looks the same after half a turn.
    return mover.name.rfind("RotatingBar", 0) == 0 ? clip / 2 : clip;
}

std::string Fixed(float v, const char* format = "%f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

/// The openings along the way past an obstacle: for columns every quarter metre, the heights
/// (of the player's centre) between which its circle keeps clear of every shape.
struct Openings {
    // The x of the first column; column i lies at x0 + i * 0.25, and Aim turns an x back into its
    // column by the same step.
    float x0 = 0;
    std::vector<std::vector<std::pair<float, float>>> columns;

    /// Where to aim at X, for a player now steering for TARGET: inside the opening nearest to it.
    float Aim(float x, float target) const {
        if (columns.empty()) return target;
        // An x before the first column or past the last uses the nearest one, so a look ahead
        // beyond the obstacle still gets an answer.
        const int i = std::clamp(static_cast<int>((x - x0) / 0.25f), 0, static_cast<int>(columns.size()) - 1);
        float best = target, gap = 1e9f;
        for (auto [a, b] : columns[static_cast<size_t>(i)]) {
            // Keeps half a metre from both edges; an opening narrower than a metre is aimed at in
            // its middle, which also keeps the lower bound of the clamp from passing the upper.
            // From a target of 5, the opening 0 to 3 gives 2.5 and the opening 0 to 0.6 gives 0.3.
            const float aim = std::clamp(target, std::min(a + 0.5f, (a + b) / 2), std::max(b - 0.5f, (a + b) / 2));
            if (std::fabs(aim - target) < gap) gap = std::fabs(aim - target), best = aim;
        }
        return best;
    }
};

Openings OpeningsAlong(float x0, float x1, float yLow, float yHigh, const std::vector<ov::ColliderGeometry>& shapes,
                       float r) {
    Openings o;
    o.x0 = x0;
    for (float x = x0; x <= x1; x += 0.25f) {
        std::vector<std::pair<float, float>> column;
        bool inside = false;
        // Walks the column upwards in steps of 5 cm. The first clear height opens a new pair,
        // further clear ones move its upper end, and a blocked one closes it, so a column may hold
        // several openings from low to high.
        for (float y = yLow; y <= yHigh; y += 0.05f) {
            bool clear = true;
            for (const ov::ColliderGeometry& g : shapes)
                if (ColliderShapes::Distance(g, {x, y}) < r + 0.15f) clear = false;
            if (clear && !inside) column.push_back({y, y});
            if (clear) column.back().second = y;
            inside = clear;
        }
        // A column without an opening is stored as well, or the later columns would shift to a
        // wrong x; LateHand reads an empty one as no way through.
        o.columns.push_back(column);
    }
    return o;
}

}  // namespace

void LevelFairness::Box::Add(float x, float y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
}

bool LevelFairness::Box::Contains(const Box& b, float slack) const {
    return b.x0 >= x0 - slack && b.x1 <= x1 + slack && b.y0 >= y0 - slack && b.y1 <= y1 + slack;
}

float LevelFairness::Box::DistanceTo(float x, float y) const {
    // Each difference is 0 while the point lies between the two sides, so inside the box the
    // distance is 0. For a box from 0 to 2 both ways, the point (5, 6) is 3 and 4 away, which
    // makes 5.
    const float dx = std::max({x0 - x, 0.0f, x - x1}), dy = std::max({y0 - y, 0.0f, y - y1});
    return std::hypot(dx, dy);
}

LevelFairness::LevelFairness(const std::filesystem::path& assets) {
    const ov::JsonDocument player = ReadJson(assets / "Prefabs" / "Player.json");
    const ov::JsonView pos = player.Root().Get("transform").Get("position");
    if (pos.Size() >= 2)
        startX_ = static_cast<float>(pos.At(0).AsNumber()), startY_ = static_cast<float>(pos.At(1).AsNumber());
    const ov::JsonView comps = player.Root().Get("components");
    for (size_t k = 0; k < comps.Size(); ++k) {
        const ov::JsonView c = comps.At(k);
        // A field that is missing or no number falls back to the given default, so a template that
        // leaves a value out is still measured.
        auto num = [&](const char* name, float fallback) {
            const ov::JsonView v = c.Get(name);
            return v.IsNumber() ? static_cast<float>(v.AsNumber()) : fallback;
        };
        const std::string type = c.Get("type").AsString();
        if (type == "PlayerController") {
            // Thrust is the product of speed and acceleration: the defaults give 6 * 6 = 36
            // upwards and 4 * 2.5 = 10 forwards. These values feed the flight that LateHand steps,
            // so they have to follow the player's own movement code.
            flight_.thrustV = num("speedV", 6) * num("accelerateV", 6);
            flight_.thrustH = num("speedH", 4) * num("accelerateH", 2.5f);
            flight_.floorH = num("speedH", 4);
        } else if (type == "Rigidbody2D") {
            flight_.gravity = -9.81f * num("gravityScale", 1.8f);
            flight_.drag = num("linearDrag", 2);
        } else if (type == "PolygonCollider2D") {
            // The circle round the outline: its middle, and its farthest corner from there.
            const ov::JsonView pts = c.Get("points");
            // Without corners the division below would be by zero, so the circle stays as it was.
            if (pts.Size() == 0) continue;
            float sx = 0, sy = 0;
            for (size_t i = 0; i < pts.Size(); ++i)
                sx += static_cast<float>(pts.At(i).At(0).AsNumber()),
                    sy += static_cast<float>(pts.At(i).At(1).AsNumber());
            // The middle is the average of the corners, as an offset from the player's position.
            // Rules that compare circles add it, and a flight's start takes it off again.
            cx_ = sx / static_cast<float>(pts.Size()), cy_ = sy / static_cast<float>(pts.Size());
            // Cleared first, so the largest distance found does not compete with the value set
            // before.
            r_ = 0;
            for (size_t i = 0; i < pts.Size(); ++i)
                r_ = std::max(r_, std::hypot(static_cast<float>(pts.At(i).At(0).AsNumber()) - cx_,
                                             static_cast<float>(pts.At(i).At(1).AsNumber()) - cy_));
        }
    }
    // The HUD's depth from the top of the 720-pixel canvas: the lowest edge of its top-anchored
    // parts that stay on screen through a run (a part the template keeps hidden, such as the split
    // time shown for a moment after a checkpoint, does not count).
    const ov::JsonDocument hud = ReadJson(assets / "Prefabs" / "UI" / "UILevelMain.json");
    const ov::JsonView children = hud.Root().Get("children");
    for (size_t i = 0; i < children.Size(); ++i) {
        const ov::JsonView active = children.At(i).Get("active");
        if (active.IsBool() && !active.AsBool()) continue;
        const ov::JsonView parts = children.At(i).Get("components");
        for (size_t k = 0; k < parts.Size(); ++k) {
            const ov::JsonView c = parts.At(k);
            if (c.Get("type").AsString() != "RectTransform") continue;
            // Only parts anchored to the top edge are measured, since the sum below counts pixels
            // down from there.
            if (c.Get("anchorMin").At(1).AsNumber() != 1) continue;
            // Positions below the top edge are negative, hence the sign. With y -20, height 40 and
            // pivot 0.5 the lower edge lies 20 + 40 * 0.5 = 40 pixels down.
            const float top = -static_cast<float>(c.Get("anchoredPosition").At(1).AsNumber());
            const float pivotY = static_cast<float>(c.Get("pivot").At(1).AsNumber());
            const float h = static_cast<float>(c.Get("sizeDelta").At(1).AsNumber());
            hudPixels_ = std::max(hudPixels_, top + h * pivotY);
        }
    }
}

// The part of a section visible at every listed aspect ratio: each view cuts the box smaller. The
// sides come from 2.3:1, where half the width is 11.5 m, and the bottom from the ratios of 2.3 and
// wider, at -5 m. A HUD 90 pixels deep leaves the top at 5 - 1.25 = 3.75 m.
LevelFairness::Box LevelFairness::SafeView() const {
    Box safe{-1e9f, -1e9f, 1e9f, 1e9f};
    for (float ratio : {4.0f / 3.0f, 16.0f / 9.0f, 19.5f / 9.0f, 2.3f, 2.35f, 2.4f}) {
        const View v = ViewAt(ratio, hudPixels_);
        safe.x0 = std::max(safe.x0, -v.halfWidth), safe.x1 = std::min(safe.x1, v.halfWidth);
        safe.y0 = std::max(safe.y0, -v.halfHeight), safe.y1 = std::min(safe.y1, v.hudBottom);
    }
    return safe;
}

LevelFairness::Box LevelFairness::ColliderBox(const ov::GameObject& section, const ov::Collider& c) {
    ov::ColliderGeometry g;
    std::string error;
    Box b;
    // A collider that cannot be described gives an empty box, so callers have to allow for one;
    // ReachBox hands it on as it is.
    if (!c.Describe(g, error)) return b;
    const ov::GameObject& o = c.gameObject();
    if (g.kind == ov::ColliderGeometry::Kind::Circle) {
        const ov::Vec3 p = Local(section, o.TransformPoint({g.points[0].x, g.points[0].y, 0}));
        const ov::Vec2 s = o.LossyScale();
        // A circle stays a circle in this measure: under an uneven scale it takes the larger
        // factor, so a radius of 0.5 scaled by 2 and 1 counts as 1 m.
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

std::vector<LevelFairness::Hazard> LevelFairness::Hazards(ov::GameObject& section) {
    std::vector<Hazard> out;
    for (ov::Collider* c : LethalColliders(section)) {
        const Box b = ColliderBox(section, *c);
        // The frame is no obstacle: floor and ceiling are known by a width over 20 m, the right
        // wall by starting beyond 11 m and standing over 7 m tall. The box at rest is measured
        // here, because a small mover with a long path would otherwise pass for a part of the
        // frame.
        const bool spans = b.x1 - b.x0 > 20;
        const bool rightWall = b.x0 > 11 && b.y1 - b.y0 > 7;
        if (spans || rightWall) continue;
        // The reach covers the whole motion and the mover is null for a hazard that stands still;
        // LateHand and MoverCycle tell the two kinds apart by it.
        out.push_back({c, ReachBox(section, *c), Mover(c->gameObject())});
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::Faults(ov::GameObject& level) const {
    std::vector<FairnessFault> out = FaultsBeforeLateHand(level);
    std::vector<FairnessFault> late = LateHand(level);
    out.insert(out.end(), late.begin(), late.end());
    return out;
}

std::vector<FairnessFault> LevelFairness::FaultsBeforeLateHand(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    // The rules do not depend on each other; their order here is the order of the faults in the
    // result.
    for (auto rule : {&LevelFairness::InView, &LevelFairness::RingsDrawn, &LevelFairness::RingExits,
                      &LevelFairness::DoorExit, &LevelFairness::DrawnWhereTheyKill, &LevelFairness::LaserLines,
                      &LevelFairness::FirstSight, &LevelFairness::MoverCycle}) {
        std::vector<FairnessFault> faults = (this->*rule)(level);
        out.insert(out.end(), faults.begin(), faults.end());
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::InView(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    const Box safe = SafeView();
    // A HUD of 72 pixels or less leaves the top at 4 m or higher (5 - 10 * 72 / 720 = 4). That
    // counts as a failed reading, and one fault stands for the whole level, as the limits below
    // would mean nothing.
    if (safe.y1 >= 4.0f) return {{"in-view", nullptr, "the HUD's depth was not read"}};
    for (auto& [id, section] : Sections(level)) {
        // The frame: the lethal blocks that span the view are the floor and the ceiling; the
        // corridor between them is where the player can be.
        float floorTop = -1e9f, ceilingBottom = 1e9f, rightWall = 1e9f;
        const auto lethal = LethalColliders(*section);
        for (ov::Collider* c : lethal) {
            const Box b = ColliderBox(*section, *c);
            // A block across the whole view is floor when it lies below the section's middle and
            // ceiling when above. Of several, the innermost wins, because the player meets it
            // first.
            if (b.x0 <= safe.x0 && b.x1 >= safe.x1) {
                if (b.y1 <= 0) floorTop = std::max(floorTop, b.y1);
                if (b.y0 >= 0) ceilingBottom = std::min(ceilingBottom, b.y0);
            }
        }
        // A second pass, because the right wall is known by reaching from floor to ceiling, and
        // both are only settled once the first pass is over.
        for (ov::Collider* c : lethal) {
            const Box b = ColliderBox(*section, *c);
            if (b.x0 > 8 && b.y0 <= floorTop + 0.01f && b.y1 >= ceilingBottom - 0.01f)
                rightWall = std::min(rightWall, b.x0);
        }
        const std::string where = section->name;
        // A floor that was not found is still at -1e9 and is reported here too; a missing ceiling
        // or right wall, still at 1e9, fails its test below in the same way.
        if (floorTop < safe.y0)
            out.push_back({"in-view", section, where + ": the lethal floor lies below the view at 2.4:1"});
        if (ceilingBottom > safe.y1)
            out.push_back({"in-view", section, where + ": the lethal ceiling lies above the view or under the HUD"});
        if (rightWall > safe.x1)
            out.push_back({"in-view", section, where + ": the lethal right wall lies beyond the view at 2.3:1"});
        // Bounded by what was found, not by the view, so a hazard hidden behind the frame or
        // outside the view does not overlap it. The whole reach is compared: a mover that enters
        // the corridor at some moment is in order.
        const Box corridor{safe.x0, floorTop, rightWall, ceilingBottom};
        for (ov::Collider* c : lethal)
            if (!ReachBox(*section, *c).Overlaps(corridor))
                out.push_back({"in-view", &c->gameObject(), c->gameObject().Path() + " kills out of sight"});
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::RingsDrawn(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (CheckPoint* cp : All<CheckPoint>(level)) {
        const std::string where = cp->gameObject().Path();
        ov::GameObject* ring = cp->gameObject().FindChild("Ring");
        auto* sr = ring ? ring->GetComponent<ov::SpriteRenderer>() : nullptr;
        if (!sr) {
            out.push_back({"ring-drawn", &cp->gameObject(), where + " has no ring drawn"});
            continue;
        }
        // A sprite 2 m wide at scale 1 shows its ring's edge 1 * 131 / 128 = 1.02 m from the
        // middle.
        const float drawn = sr->size.x / 2 * kRingPictureEdge * std::fabs(ring->LossyScale().x);
        // Either direction is a fault beyond 2 cm: a ring that catches too early as well as one
        // that catches too late.
        if (std::fabs(TriggerRadius(*cp) - drawn) > 0.02f)
            out.push_back({"ring-drawn", &cp->gameObject(),
                           where + " catches " + Fixed(TriggerRadius(*cp), "%.2f") +
                               " m from its middle but is drawn " + Fixed(drawn, "%.2f") + " m wide"});
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::RingExits(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    std::map<int, ov::GameObject*> sections;
    for (auto& [id, s] : Sections(level)) sections[id] = s;
    const Box safe = SafeView();
    for (CheckPoint* cp : All<CheckPoint>(level)) {
        // The final ring leads to the door and is left to DoorExit; a ring without a next section
        // leads nowhere to measure.
        if (cp->isFinal || !sections.count(cp->sectionId + 1)) continue;
        ov::GameObject& next = *sections.at(cp->sectionId + 1);
        const ov::Vec3 ring = cp->gameObject().Position();
        // The distance between the two centres at which the player's circle first touches the
        // trigger.
        const float catchAt = TriggerRadius(*cp) + r_;
        std::vector<std::pair<Box, const ov::GameObject*>> solids;
        // Gathered once for each ring, since the reach boxes are the same at each height tried.
        for (ov::Collider* c : LethalColliders(next)) solids.emplace_back(ReachBox(next, *c), &c->gameObject());
        const std::string where = cp->gameObject().Path();
        bool faulted = false;
        // Tries 41 heights across the ring. With a catch of 2 m and a height of 1.2 m the touch
        // comes 1.6 m before the middle, so the player comes out 0.9 m past it. At the rims
        // rounding can push the root below zero, which the max prevents. EntryFront and LateHand
        // use the same 2.5 m and must change with this one.
        for (float h = -catchAt; h <= catchAt + 1e-4f && !faulted; h += catchAt / 20) {
            // Flying in from the left at this height, the player touches the trigger here and
            // comes out 2.5 m further on, in the next section's view.
            const float x = ring.x - std::sqrt(std::max(0.0f, catchAt * catchAt - h * h)) + 2.5f;
            const ov::Vec3 at = Local(next, {x, ring.y + h, 0});
            if (at.x - r_ < safe.x0) {
                out.push_back({"ring-exit", &cp->gameObject(),
                               where + " lets the player out off screen at height " + Fixed(h, "%.2f")});
                faulted = true;
            }
            for (const auto& [box, object] : solids) {
                // The metre is measured from the player's edge, hence the added radius. Once a
                // height has a fault the others are skipped, so a ring gives one fault and not one
                // for each height.
                if (faulted || box.Empty() || box.DistanceTo(at.x, at.y) >= 1.0f + r_) continue;
                out.push_back({"ring-exit", object,
                               where + ": a player caught " + Fixed(h, "%.2f") + " m from its middle comes out at (" +
                                   Fixed(at.x, "%.2f") + ", " + Fixed(at.y, "%.2f") + "), too close to " +
                                   object->Path()});
                faulted = true;
            }
        }
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::DoorExit(ov::GameObject& level) const {
    auto* controller = level.GetComponent<LevelController>();
    ov::GameObject* door = controller ? controller->door.Get() : nullptr;
    if (!door) return {{"door-exit", &level, level.Path() + " has no door"}};
    const CheckPoint* last = nullptr;
    // With several final checkpoints, the last one found is measured.
    for (CheckPoint* cp : All<CheckPoint>(level))
        if (cp->isFinal) last = cp;
    if (!last) return {{"door-exit", &level, level.Path() + " has no final checkpoint"}};
    ov::GameObject* section = last->gameObject().Parent();
    if (!section) return {{"door-exit", &level, "the final checkpoint stands outside every section"}};
    std::vector<FairnessFault> out;
    const ov::Vec3 ring = last->gameObject().Position(), doorway = door->Position();
    // The final ring sits in the doorway...
    if (std::fabs(ring.x - doorway.x) > 0.05f || std::fabs(ring.y - doorway.y) > 0.05f)
        out.push_back({"door-exit", &last->gameObject(), last->gameObject().Path() + " is not in the doorway"});
    // ...and takes a player who touches any part of the door's picture.
    const float catchAt = TriggerRadius(*last) + r_;
    // The door may be drawn by several sprites below it, and the corners of each are measured.
    // Without a sprite the loop would pass silently, so that is a fault of its own.
    std::vector<ov::SpriteRenderer*> pictures;
    door->GetComponentsInChildren<ov::SpriteRenderer>(pictures, true);
    if (pictures.empty()) out.push_back({"door-exit", door, "the door is not drawn"});
    // Kept in the section's coordinates, like the boxes below. A player at the rim of the catch
    // reaches its own radius further out, and 0.2 m is spare: with a trigger of 1.5 m and a radius
    // of 0.5 m, lethal reaches must stay 2 + 0.5 + 0.2 = 2.7 m from the ring's middle.
    const ov::Vec3 centre = Local(*section, ring);
    for (ov::SpriteRenderer* picture : pictures) {
        const Box b = DrawnBox(*section, *picture);
        for (float x : {b.x0, b.x1})
            for (float y : {b.y0, b.y1})
                if (std::hypot(x - centre.x, y - centre.y) > catchAt + r_)
                    out.push_back({"door-exit", door,
                                   "a player touching the door's corner (" + Fixed(x, "%.2f") + ", " +
                                       Fixed(y, "%.2f") + ") is not in the ring"});
    }
    // Nothing that kills is within reach of a player the ring is taking.
    for (ov::Collider* c : LethalColliders(*section))
        if (ReachBox(*section, *c).DistanceTo(centre.x, centre.y) < catchAt + r_ + 0.2f)
            out.push_back(
                {"door-exit", &c->gameObject(), c->gameObject().Path() + " kills a player who aims at the door"});
    return out;
}

std::vector<FairnessFault> LevelFairness::DrawnWhereTheyKill(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (auto& [id, section] : Sections(level)) {
        for (ov::Collider* c : LethalColliders(*section)) {
            // The picture is on the collider's object or below it, so it goes where the collider goes.
            const Box solid = ColliderBox(*section, *c);
            Box drawn;
            // Goes through the components below the collider's object and joins the boxes of both
            // kinds of renderer, so a hazard drawn in several parts is judged by the whole.
            for (ov::Component* r : All<ov::Component>(c->gameObject()))
                if (dynamic_cast<ov::SpriteRenderer*>(r) || dynamic_cast<ov::SpriteShape*>(r))
                    drawn.Add(DrawnBox(*section, *r));
            // Only one direction is a fault: a picture may be larger than what kills, but the
            // collider may reach at most 12 cm beyond it.
            if (drawn.Empty())
                out.push_back({"drawn", &c->gameObject(), c->gameObject().Path() + " kills but is not drawn"});
            else if (!drawn.Contains(solid, 0.12f))
                out.push_back({"drawn", &c->gameObject(), c->gameObject().Path() + " kills beyond its picture"});
        }
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::LaserLines(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (ov::Animator* a : All<ov::Animator>(level)) {
        ov::GameObject* warn = a->gameObject().FindChild("Warn");
        ov::GameObject* beam = a->gameObject().FindChild("Beam");
        // An animator with both of these children is a laser gate; others are no concern of this
        // rule.
        if (!warn || !beam) continue;
        auto* line = warn->GetComponent<ov::SpriteRenderer>();
        auto* ray = beam->GetComponent<ov::SpriteRenderer>();
        if (!line || !ray) {
            out.push_back({"laser-line", &a->gameObject(), a->gameObject().Path() + " draws no line or no beam"});
            continue;
        }
        if (std::fabs(line->size.x - ray->size.x) > 0.01f)
            out.push_back({"laser-line", warn, warn->Path() + " does not run the beam's length"});
        bool animated = false;
        for (const auto& state : a->states)
            for (const auto& track : state.clip.tracks) {
                // The track is found by the child's name and the property, so renaming the child
                // in a template would end in the fault for a gate that never warns.
                if (track.target != "Warn" || track.property != ov::AnimatedProperty::Alpha) continue;
                animated = true;
                // Each starts at the far end, so the first sample replaces both. A track that
                // gives no sample keeps 1 and 0 and is reported as giving no warning.
                float lowest = 1, highest = 0;
                for (float t = 0; t <= state.clip.duration; t += 0.01f) {
                    ov::AnimationKey k;
                    if (!track.Sample(t, k)) break;
                    lowest = std::min(lowest, k.values[0]), highest = std::max(highest, k.values[0]);
                }
                // The line must stay at 0.25 or more and rise by at least 0.4 at some time: 0.3 to
                // 0.8 passes, a steady 0.5 fails the second test.
                if (lowest < 0.25f)
                    out.push_back({"laser-line", warn, warn->Path() + ": the gate's line vanishes while it is off"});
                if (highest < lowest + 0.4f)
                    out.push_back({"laser-line", warn, warn->Path() + ": no warning before the beam comes on"});
            }
        if (!animated) out.push_back({"laser-line", &a->gameObject(), a->gameObject().Path() + " never warns"});
    }
    return out;
}

// The furthest right the player's front edge can be, in section coordinates, when the section
// appears; FirstSight and MoverCycle measure the way to a hazard from here. Section 1 begins at
// the player's start, later ones behind the rings of the section before.
float LevelFairness::EntryFront(ov::GameObject& level, int id) const {
    ov::GameObject* section = level.FindChild("Section" + std::to_string(id));
    if (!section) return 0;
    if (id == 1) return startX_ - section->Position().x + cx_ + r_;
    // Stays this far left when no ring leads here, so FirstSight finds a very long way and reports
    // nothing.
    float front = -1e9f;
    for (CheckPoint* cp : All<CheckPoint>(level))
        if (!cp->isFinal && cp->sectionId == id - 1)
            front = std::max(front, Local(*section, cp->gameObject().Position()).x + 2.5f + cx_ + r_);
    return front;
}

std::vector<FairnessFault> LevelFairness::FirstSight(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (auto& [id, section] : Sections(level)) {
        const float front = EntryFront(level, id);
        for (const Hazard& h : Hazards(*section)) {
            // The way to the nearest point the hazard ever reaches, at cruising speed. A hazard
            // reaching back behind the front gives a negative time and is a fault as well.
            const float seconds = (h.reach.x0 - front) / kCruise;
            if (seconds < kReadingTime - 0.05f)
                out.push_back({"first-sight", &h.collider->gameObject(),
                               h.collider->gameObject().Path() + " is reached " + Fixed(seconds) +
                                   " s after its section appears"});
        }
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::MoverCycle(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (auto& [id, section] : Sections(level)) {
        // Points into hazards, which therefore has to be a named list that lives as long as the
        // pointer is used.
        const Hazard* first = nullptr;
        const std::vector<Hazard> hazards = Hazards(*section);
        for (const Hazard& h : hazards)
            if (h.mover && (!first || h.reach.x0 < first->reach.x0)) first = &h;
        if (!first) continue;
        const float cycle = CycleOf(*first->mover);
        // Reckoned with kFastest and not with the cruising speed of FirstSight: even the quickest
        // player is to see one whole cycle before touching the first mover. Only the nearest one
        // is measured.
        const float seen = (first->reach.x0 - EntryFront(level, id)) / kFastest;
        if (seen < cycle - 0.02f)
            out.push_back({"mover-cycle", &first->collider->gameObject(),
                           first->collider->gameObject().Path() + " can be touched " + Fixed(seen) +
                               " s after its section appears, its cycle takes " + Fixed(cycle) + " s"});
    }
    return out;
}

std::vector<FairnessFault> LevelFairness::LateHand(ov::GameObject& level) const {
    std::vector<FairnessFault> out;
    for (int ring = 0, rings = Rings(level); ring < rings; ++ring) {
        // One fault a ring is enough.
        for (int height = 0; height < kLateHandHeights; ++height) {
            // The heights run from the bottom of the ring upwards, so the fault kept is the one of
            // the lowest height that fails.
            std::vector<FairnessFault> faults = LateHand(level, ring, height);
            out.insert(out.end(), faults.begin(), faults.end());
            if (!faults.empty()) break;
        }
    }
    return out;
}

// Counts the final checkpoints too, because a ring's index has to fit the same unfiltered list in
// LateHand, which returns nothing for a final one.
int LevelFairness::Rings(ov::GameObject& level) { return static_cast<int>(All<CheckPoint>(level).size()); }

// Tests one ring at one height by flying: the player comes out of the ring, carries on for the
// reaction time and then steers through the openings of the first static obstacle. It is a fault
// when too few moments in a row for starting to steer lead past. A call keeps nothing for the
// next, so rings and heights can be tested in any order.
std::vector<FairnessFault> LevelFairness::LateHand(ov::GameObject& level, int ring, int height) const {
    std::vector<FairnessFault> out;
    const std::vector<CheckPoint*> rings = All<CheckPoint>(level);
    if (ring < 0 || ring >= static_cast<int>(rings.size())) return out;
    const CheckPoint* cp = rings[static_cast<size_t>(ring)];
    {
        if (cp->isFinal) return out;
        ov::GameObject* next = level.FindChild("Section" + std::to_string(cp->sectionId + 1));
        if (!next) return out;
        // The first obstacle that stands still, up to the first moving one (which a whole cycle's
        // distance keeps far off), and everything static before it.
        const std::vector<Hazard> hazards = Hazards(*next);
        float moverX = 1e9f;
        for (const Hazard& h : hazards)
            if (h.mover) moverX = std::min(moverX, h.reach.x0);
        // The nearest static hazard before the first mover. With a mover reaching to x 5, a static
        // one at 3 is tested and one at 7 is not, and then there is nothing to do here.
        const Hazard* first = nullptr;
        for (const Hazard& h : hazards)
            if (!h.mover && h.reach.x0 < moverX && (!first || h.reach.x0 < first->reach.x0)) first = &h;
        if (!first) return out;
        const ov::Vec3 origin = next->Position();
        // The flight counts as past when the player's radius and 0.2 m more lie behind the
        // obstacle's right side.
        const float pastX = origin.x + first->reach.x1 + r_ + 0.2f;
        std::vector<ov::ColliderGeometry> shapes;
        for (ov::Collider* c : LethalColliders(*next)) {
            // Movers are left out, being beyond the stretch flown here; the static rest includes
            // the floor and the ceiling, so a flight that runs into either fails too.
            if (Mover(c->gameObject())) continue;
            ov::ColliderGeometry g;
            if (ColliderShapes::World(*c, g)) shapes.push_back(g);
        }
        // Columns begin a metre before the obstacle and end a metre after the finish, so looks
        // ahead near both ends still fall on measured ones. The heights are those of the corridor,
        // from 4.6 m below to 3 m above the section's origin.
        const Openings open = OpeningsAlong(origin.x + first->reach.x0 - 1.0f, pastX + 1.0f, origin.y - 4.6f,
                                            origin.y + 3.0f, shapes, r_);
        const ov::GameObject* blocker = &first->collider->gameObject();
        // One closed column is enough to block the way. Returning here also means that Aim finds
        // an opening in each column it is asked about below.
        if (std::any_of(open.columns.begin(), open.columns.end(), [](const auto& c) { return c.empty(); })) {
            out.push_back({"late-hand", blocker, blocker->Path() + " leaves no way through"});
            return out;
        }
        // Whether a player at S, carrying on as it was (holding or not) until frame STEERFROM and
        // then steering through the openings ahead, keeps clear of the shapes until it is past them.
        auto steers = [&](FlightState s, bool hold, int steerFrom) {
            // The height steered for belongs to the circle's middle, while the state holds the
            // player's position; hence cy_ here and in the comparisons below.
            float target = s.y + cy_;
            // The bound ends a flight that never gets past, and such a flight counts as failed.
            for (int step = 0; step < 300 && s.x < pastX; ++step) {
                // Turns steps into frames of 1/120 s, the unit of steerFrom: with a dt of 0.02,
                // step 5 is frame 12. The ten looks ahead each start from the answer of the one
                // before, so the target follows the way from opening to opening and does not jump
                // to a far one.
                if (step * flight_.dt * 120 >= steerFrom) {
                    // The openings of the next 2.5 m, in turn, from the height it steers for now.
                    for (float ahead = 0.25f; ahead <= 2.5f; ahead += 0.25f) target = open.Aim(s.x + ahead, target);
                    // Looks 0.3 s ahead at the present vertical speed, which lets go before the
                    // target is passed: at height 1 rising at 2 the player is due at 1.6, so for a
                    // target of 1.5 it releases.
                    hold = s.y + cy_ + 0.3f * s.vy < target;
                }
                // Moves first and tests afterwards, so the place where the player comes out is not
                // tested here; RingExits judges that.
                s = flight_.Step(s, hold);
                for (const ov::ColliderGeometry& g : shapes)
                    if (ColliderShapes::Distance(g, {s.x + cx_, s.y + cy_}) < r_) return false;
            }
            return s.x >= pastX;
        };
        const ov::Vec3 ring = cp->gameObject().Position();
        const float catchAt = TriggerRadius(*cp) + r_;
        // The HEIGHT-th of the heights a fifth of the catch apart, added up as one walk over them would.
        float h = -catchAt;
        for (int k = 0; k < height; ++k) h += catchAt / 5;
        // Heights 0 to 10 span the ring from bottom to top; a higher index is outside and gives no
        // fault. The tolerance lets the top itself count in spite of the rounding in the sum.
        if (h <= catchAt + 1e-4f) {
            const float outX = ring.x - std::sqrt(std::max(0.0f, catchAt * catchAt - h * h)) + 2.5f;
            const float outY = ring.y + h - cy_;
            // The button may be down or up when the player is taken, and it stays so until the
            // steering begins, so both cases have to leave time enough.
            for (bool hold : {false, true}) {
                const FlightState start{outX - cx_, outY, kCruise, 0};
                int run = 0, best = 0;
                const int reaction = static_cast<int>(kReaction * 120);
                // Tries up to 60 starting moments, each one frame later than the last, beginning
                // once the reaction time is over, and stops as soon as the window is wide enough.
                for (int k = 0; k < 60 && best < kWindowFrames; ++k) {
                    // Only moments in a row count, since a failure sets the run back to 0:
                    // successes at frames 3, 4 and 5 and a miss at 6 make a window of 3, even if
                    // single later frames work again.
                    run = steers(start, hold, reaction + k) ? run + 1 : 0;
                    best = std::max(best, run);
                }
                if (best < kWindowFrames) {
                    // Holds only the fixed words and the two numbers; the objects' paths can be of
                    // any length and are joined on as strings.
                    char line[256];
                    std::snprintf(line, sizeof line,
                                  " taken %.2f m from its middle (%s, vertical speed 0) leaves %d frames to get past ",
                                  h, hold ? "holding" : "released", best);
                    out.push_back({"late-hand", blocker, cp->gameObject().Path() + line + blocker->Path()});
                    // One button state that fails is enough for this height, so the other is not
                    // reported as well.
                    break;
                }
            }
        }
    }
    return out;
}
