/*
 * Flies one try of a level the way a person of a given skill would. Fly runs the game frame by
 * frame; on a new section EnterSection gathers its obstacles and ring, and every few frames Decide
 * predicts where the robot will be one reaction time ahead and searches hold and release plans
 * from there. The choice goes into two lists: what the player meant, at the exact frame, and what
 * the hand does, with a random timing error. Planning relies on the first list, the game receives
 * the second.
 */
#include "PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "LethalShapes.h"
#include "MoverTimelines.h"
#include "app/Application.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "core/Gamemanager.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"

namespace levels {
namespace {

constexpr int kDecideEvery = 4;      // frames between two looks at the screen
constexpr int kStepsPerSegment = 5;  // physics steps a planned input lasts (0.1 s)
// One physics step of 0.02 s at 120 frames a second.
constexpr float kFramesPerStep = 2.4f;
constexpr int kMinGap = 6;           // frames a hand needs between a press and a release
constexpr float kComfort = 1.3f;     // metres of room beyond which more room does not matter
constexpr float kDead = -10;

// An empty text, meaning a missing object, component or field, gives the fallback.
float Number(ov::GameObject* go, const char* type, const char* field, float fallback) {
    const std::string text = FieldText(go, type, field);
    return text.empty() ? fallback : std::strtof(text.c_str(), nullptr);
}

// Zero inside the box; a point 3 to the left of it and 4 above it is 5 away.
float BoxDistance(const float box[4], float x, float y) {
    const float dx = std::max({box[0] - x, 0.0f, x - box[2]}), dy = std::max({box[1] - y, 0.0f, y - box[3]});
    return std::hypot(dx, dy);
}

}  // namespace

const std::vector<Skill>& Skills() {
    static const std::vector<Skill> skills = {
        {"first-timer", 0.20f, 0.065f, 0.6f},
        {"casual", 0.15f, 0.040f, 0.7f},
        {"practised", 0.05f, 0.015f, 0.8f},
    };
    return skills;
}

PlayerModel::PlayerModel(ov::Application& app, const Skill& skill, uint64_t seed, MoverTimelines& movers)
    : app_(app), skill_(skill), rng_(seed), movers_(movers) {
    Gamemanager* gm = Gamemanager::Instance();
    level_ = gm ? gm->levelGo.Get() : nullptr;
    player_ = gm ? gm->playerGo.Get() : nullptr;
    // Seconds become frames at 120 a second: a reaction of 0.2 s is 24 frames.
    reactionFrames_ = static_cast<int>(std::lround(skill.reaction * 120));
    if (!player_) return;
    const float speedV = Number(player_, "PlayerController", "speedV", 6);
    const float speedH = Number(player_, "PlayerController", "speedH", 4);
    flight_.thrustV = speedV * Number(player_, "PlayerController", "accelerateV", 6);
    flight_.thrustH = speedH * Number(player_, "PlayerController", "accelerateH", 2.5f);
    flight_.floorH = speedH;
    flight_.drag = Number(player_, "Rigidbody2D", "linearDrag", 2);
    float g = -9.81f;
    // Gravity keeps its negative sign; Recoverable adds it to the thrust and negates it for a
    // rising robot.
    if (auto* world = app.engine().Find<ov::PhysicsWorld>()) g = world->gravity().y;
    flight_.gravity = g * Number(player_, "Rigidbody2D", "gravityScale", 1.8f);
    // For planning, the robot is a circle around the mean of its outline's points, reaching to the
    // farthest one, so the whole outline lies inside it.
    if (auto* pc = player_->GetComponentByTypeName("PolygonCollider2D")) {
        ov::ColliderGeometry geo;
        std::string error;
        if (static_cast<ov::Collider*>(pc)->Describe(geo, error) && !geo.points.empty()) {
            float cx = 0, cy = 0;
            for (ov::Vec2 q : geo.points) cx += q.x, cy += q.y;
            cx /= geo.points.size(), cy /= geo.points.size();
            float r = 0;
            for (ov::Vec2 q : geo.points) r = std::max(r, std::hypot(q.x - cx, q.y - cy));
            centreX_ = cx, centreY_ = cy, radius_ = r;
        }
    }
}

// Until this time the given function replaces the model's decisions: 0.5 s covers frames 0 to 59.
// Its last value then stays in force until the first entry in the lists takes over.
void PlayerModel::ForceOpening(float seconds, std::function<bool(float)> held) {
    forcedUntil_ = static_cast<int>(std::lround(seconds * 120));
    forced_ = std::move(held);
}

// Rebuilds what the pilot knows of the section. When the section is not found, no shapes remain
// and the floor and ceiling lie out of reach.
void PlayerModel::EnterSection(int section) {
    section_ = section;
    shownAt_ = frame_;
    shapes_.clear();
    floorTop_ = -1e9f, ceilingBottom_ = 1e9f;
    ov::GameObject* sec = level_ ? level_->FindChild("Section" + std::to_string(section)) : nullptr;
    if (!sec) return;
    const float middle = sec->Position().y;
    std::vector<ov::Collider*> all, moving;
    sec->GetComponentsInChildren<ov::Collider>(all);
    for (ov::Collider* c : all) {
        if (c->isTrigger() || !c->gameObject().GetComponentByTypeName("Obstacle")) continue;
        Shape shape;
        if (Moves(c->gameObject())) {
            // The index must match the collider's place in the list given to Record, since
            // Clearance asks the timeline for it by this number. Movers past the limit of 40 are
            // not recorded, so they get no shape either.
            shape.mover = static_cast<int>(moving.size());
            moving.push_back(c);
            if (shape.mover >= MoverTimelines::kShapes) continue;
        } else {
            if (!ColliderShapes::World(*c, shape.world)) continue;
            const float r = shape.world.radius;
            shape.box[0] = shape.box[1] = 1e9f;
            shape.box[2] = shape.box[3] = -1e9f;
            for (ov::Vec2 q : shape.world.points) {
                shape.box[0] = std::min(shape.box[0], q.x - r), shape.box[1] = std::min(shape.box[1], q.y - r);
                shape.box[2] = std::max(shape.box[2], q.x + r), shape.box[3] = std::max(shape.box[3], q.y + r);
            }
            // An obstacle wider than 20 m is taken as floor when it lies wholly below the
            // section's middle and as ceiling when wholly above. The highest floor and the lowest
            // ceiling count.
            if (shape.box[2] - shape.box[0] > 20) {
                if (shape.box[3] < middle) floorTop_ = std::max(floorTop_, shape.box[3]);
                if (shape.box[1] > middle) ceilingBottom_ = std::min(ceilingBottom_, shape.box[1]);
            }
        }
        shapes_.push_back(std::move(shape));
    }
    for (const auto& child : sec->Children()) {
        if (!child->GetComponentByTypeName("CheckPoint")) continue;
        const ov::Vec3 p = child->Position();
        ringX_ = p.x, ringY_ = p.y;
        float r = 0.75f;
        if (auto* circle = child->GetComponent<ov::CircleCollider2D>())
            r = circle->radius() * std::fabs(child->LossyScale().x);
        // Two circles touch when their centres are as far apart as both radii together.
        ringCatch_ = r + radius_;
        finalRing_ = FieldText(child.get(), "CheckPoint", "isFinal") == "true";
    }
    if (std::getenv("LEVEL_PLAYER_DEBUG"))
        std::fprintf(stderr, "section %d: ring (%.2f, %.2f) catch %.2f final %d, floor %.2f ceiling %.2f, %zu shapes\n",
                     section, ringX_, ringY_, ringCatch_, finalRing_, floorTop_, ceilingBottom_, shapes_.size());
    // Called on the frame the section was first seen, before the game advances, so that sample 0
    // matches shownAt_.
    movers_.Record(app_, section, moving);
}

float PlayerModel::Clearance(const FlightState& s, int frame) const {
    const float x = s.x + centreX_, y = s.y + centreY_;
    // Starting from this cap limits the result to 1.3 m, and shapes whose box is no nearer than
    // the best so far need no exact distance.
    float best = kComfort + radius_;
    ov::ColliderGeometry g;
    float box[4];
    for (const Shape& shape : shapes_) {
        if (shape.mover < 0) {
            if (BoxDistance(shape.box, x, y) >= best) continue;
            best = std::min(best, ColliderShapes::Distance(shape.world, {x, y}));
        } else if (movers_.Get(section_, shape.mover, frame - shownAt_, g, box)) {
            if (BoxDistance(box, x, y) >= best) continue;
            best = std::min(best, ColliderShapes::Distance(g, {x, y}));
        }
    }
    return best - radius_;
}

bool PlayerModel::InRing(const FlightState& s) const {
    return std::hypot(s.x + centreX_ - ringX_, s.y + centreY_ - ringY_) <= ringCatch_;
}

bool PlayerModel::Recoverable(const FlightState& s, float blind) const {
    // Whether the thrust (or gravity) can still stop the robot short of the floor (or the
    // ceiling) after BLIND seconds of carrying on as it goes.
    const float y = s.y + centreY_ + s.vy * blind;
    if (s.vy < 0) {
        // The stopping distance is v squared over twice the net upward acceleration. Falling at 6
        // m/s with thrust 36 and gravity -17.66 takes 36 / 36.68, about 0.98 m. Drag is left out,
        // and thrust must exceed gravity.
        const float stop = s.vy * s.vy / (2 * (flight_.thrustV + flight_.gravity));
        return y - radius_ - stop >= floorTop_ + 0.05f;
    }
    // A rising robot has only gravity to stop it: 6 m/s takes 36 / 35.3, about 1.02 m.
    const float stop = s.vy * s.vy / (2 * -flight_.gravity);
    return y + radius_ + stop <= ceilingBottom_ - 0.05f;
}

float PlayerModel::Terminal(const FlightState& s) const {
    // Steer for the ring's height, harder as it nears, and end where the robot can still stop.
    const float near = std::clamp(1 - (ringX_ - s.x) / 8, 0.0f, 1.0f);
    // Each metre off the ring's height costs 0.03 from 8 m or more before the ring, 0.33 at 4 m
    // and 0.63 at the ring.
    float score = -(0.03f + 0.6f * near) * std::fabs(s.y + centreY_ - ringY_);
    if (!Recoverable(s, 0)) score -= 1;
    return score;
}

// Tries both inputs for one segment, then calls itself for the next, and returns the best score,
// with the input that opens the best plan in firstHold. minClear carries the tightest clearance
// met so far, so one narrow spot marks the whole plan.
float PlayerModel::Search(const FlightState& s, int frame, int depth, bool last, float minClear, bool& firstHold) const {
    // A look-ahead of 0.6 s over segments of 0.1 s gives 6 levels, at most 64 plans.
    const int depths = std::max(1, static_cast<int>(std::lround(skill_.lookAhead / (kStepsPerSegment * flight_.dt))));
    float best = -1e9f;
    for (bool hold : {last, !last}) {
        FlightState st = s;
        float mc = minClear;
        int died = -1;
        bool entered = false;
        for (int k = 0; k < kStepsPerSegment; ++k) {
            st = flight_.Step(st, hold);
            // The five steps land on frames 2, 5, 7, 10 and 12, each rounded from the exact time
            // so the error does not add up. The next level starts at 12 as well.
            const int f = frame + static_cast<int>(std::lround((k + 1) * kFramesPerStep));
            const float clear = Clearance(st, f);
            if (clear <= 0) {
                died = k;
                break;
            }
            mc = std::min(mc, clear);
            if (InRing(st)) {
                entered = true;
                break;
            }
        }
        float score;
        if (died >= 0) {
            // Among fatal plans the one that lives longest wins: dying at depth 1, step 2 scores
            // -10 + 0.7 = -9.3.
            score = kDead + 0.1f * (depth * kStepsPerSegment + died);
        } else if (entered) {
            // What lies beyond the ring cannot be seen: come out of it able to stop before the
            // floor or the ceiling within a reaction time.
            // And go for the middle of the ring, where a late hand still finds it.
            const float off = std::fabs(st.y + centreY_ - ringY_) / ringCatch_;
            score = mc + (finalRing_ ? 2.0f : 1.0f) - 0.3f * off -
                    (finalRing_ || Recoverable(st, skill_.reaction) ? 0.0f : 1.0f);
        } else if (depth + 1 >= depths) {
            score = mc + Terminal(st);
        } else {
            // Deeper choices are dropped; only the first segment's input is acted on, and the next
            // look plans anew.
            bool unused = false;
            score = Search(st, frame + static_cast<int>(std::lround(kStepsPerSegment * kFramesPerStep)), depth + 1, hold, mc,
                           unused);
        }
        // Changing the input must gain more than 0.08, which keeps the pilot from tapping for
        // nothing.
        if (hold != last) score -= 0.08f;
        if (score > best) {
            best = score;
            firstHold = hold;
        }
    }
    return best;
}

// Entries are in frame order, so the last one not after FRAME decides.
bool PlayerModel::IntendedAt(int frame) const {
    bool hold = forced_ ? forced_(std::min(frame, forcedUntil_ - 1) / 120.0f) : false;
    if (frame < forcedUntil_) return hold;
    for (const auto& [at, h] : intended_) {
        if (at > frame) break;
        hold = h;
    }
    return hold;
}

// The same lookup over the hand's list, whose frames carry the timing error.
bool PlayerModel::ActualAt(int frame) const {
    bool hold = forced_ ? forced_(std::min(frame, forcedUntil_ - 1) / 120.0f) : false;
    if (frame < forcedUntil_) return hold;
    for (const auto& [at, h] : actual_) {
        if (at > frame) break;
        hold = h;
    }
    return hold;
}

void PlayerModel::Intend(int frame, bool hold) {
    if (IntendedAt(frame) == hold) return;
    intended_.emplace_back(frame, hold);
    std::normal_distribution<float> error(0.0f, skill_.spread * 120);
    int at = frame + static_cast<int>(std::lround(error(rng_)));
    // The error can place an input neither in the past or present nor inside the forced opening.
    at = std::max({at, frame_ + 1, forcedUntil_});
    // A newer decision overrides what the hand has not done yet.
    while (!actual_.empty() && actual_.back().first >= at && actual_.back().first > frame_) actual_.pop_back();
    // With the last change at frame 100, the next comes at 106 or later.
    if (!actual_.empty()) at = std::max(at, actual_.back().first + kMinGap);
    // Dropping a pending change may already have restored the wanted input; then there is nothing
    // to add.
    if (ActualAt(at) != hold) actual_.emplace_back(at, hold);
}

void PlayerModel::Decide() {
    const int commit = frame_ + reactionFrames_;
    if (commit < forcedUntil_) return;
    // Where the robot will be when the decision lands, from the inputs already on their way.
    FlightState s = now_;
    float f = static_cast<float>(frame_);
    while (f + kFramesPerStep <= commit) {
        // Uses the intended inputs, because the player does not know how far off the hand will be.
        s = flight_.Step(s, IntendedAt(static_cast<int>(f)));
        f += kFramesPerStep;
    }
    bool hold = IntendedAt(commit - 1);
    // The current input goes in by value as the one to continue, so the search can overwrite the
    // same variable with its choice.
    const float score = Search(s, static_cast<int>(std::lround(f)), 0, hold, kComfort, hold);
    if (std::getenv("LEVEL_PLAYER_DEBUG"))
        std::fprintf(stderr, "f %4d x %6.2f y %5.2f vy %5.2f | at %4d y %5.2f vy %5.2f -> %d (%.2f) actual %d\n",
                     frame_, now_.x, now_.y, now_.vy, commit, s.y, s.vy, hold, score, ActualAt(frame_));
    Intend(commit, hold);
}

// Expects a game already started, since a stopped one is read as the end of the try. Without a
// manager, level or body it returns the default outcome.
TryOutcome PlayerModel::Fly(float maxSeconds) {
    TryOutcome out;
    Gamemanager* gm = Gamemanager::Instance();
    auto* rb = player_ ? player_->GetComponent<ov::Rigidbody2D>() : nullptr;
    if (!gm || !level_ || !rb) return out;
    bool held = false;
    const int limit = static_cast<int>(maxSeconds * 120);
    for (frame_ = 0; frame_ < limit; ++frame_) {
        const int section = std::atoi(FieldText(level_, "LevelController", "curSectionId").c_str());
        out.section = section;
        out.seconds = frame_ / 120.0f;
        out.sinceSection = (frame_ - shownAt_) / 120.0f;
        if (!gm->gameStart) {
            // A game that ended with the body made static counts as won; otherwise the obstacle
            // flagged isGameOver is named as the killer.
            out.won = rb->bodyType() == ov::RigidbodyType2D::Static;
            if (!out.won) {
                std::vector<ov::Component*> all;
                level_->GetComponentsInChildren<ov::Component>(all);
                for (ov::Component* c : all)
                    if (std::string(c->TypeName()) == "Obstacle" &&
                        FieldText(&c->gameObject(), "Obstacle", "isGameOver") == "true")
                        out.killer = c->gameObject().Path();
            }
            return out;
        }
        if (section != section_) EnterSection(section);
        const ov::Vec3 p = player_->Position();
        const ov::Vec2 v = rb->velocity();
        // The state must be fresh before Decide, which predicts from it.
        now_ = {p.x, p.y, v.x, v.y};
        if (frame_ % kDecideEvery == 0) Decide();
        const bool want = ActualAt(frame_);
        // Only changes are sent to the game, and the input counts as released at the start.
        if (want != held) {
            app_.driver().Execute(want ? "hold" : "release");
            held = want;
        }
        app_.driver().Execute("frames 1");
    }
    out.killer = "(out of time)";
    return out;
}

}  // namespace levels
