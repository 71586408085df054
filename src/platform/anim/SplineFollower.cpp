/*
 * Moves an object along a path at constant speed by measuring the path first. Rebuild samples the
 * path through Raw and stores the running length in a table; Evaluate wraps a distance into that
 * length, looks it up and turns it back into a path parameter. Each frame Advance adds to
 * `distance` and places the object at the evaluated offset from its starting position. Raw and
 * Wrap rely on the cached data, so Rebuild has to run before them, which Length and Evaluate see
 * to.
 */
#include "anim/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "time/Time.h"
#include "templates/TypeRegistry.h"
#include "engine/Engine.h"

namespace ov {
namespace {

constexpr int kSamples = 16;  // per segment, for the arc-length table of curves

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them. Evenly
// spaced values 0, 10, 20, 30 give 15 at t = 0.5.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    auto f = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

// Advance sets an absolute position from this origin, so moves made by other code are overwritten
// while following.
void SplineFollower::OnCreate() { origin_ = gameObject().localPosition(); }

void SplineFollower::OnUpdate() { Advance(Time::Current().deltaTime); }

void SplineFollower::Rebuild() {
    // Compares by value, so edits to the public fields are noticed without a call to announce
    // them.
    if (built_ && builtPoints_ == points && builtShape_ == shape && builtWrap_ == wrapMode) return;
    built_ = true;
    builtPoints_ = points;
    builtShape_ = shape;
    builtWrap_ = wrapMode;
    table_.clear();
    const size_t n = points.size();
    if (n < 2) return;
    // A loop has one more segment, from the last point to the first. Three points give 3 segments
    // and 49 table entries when looping, 2 segments and 33 entries otherwise.
    const size_t segments = wrapMode == WrapMode::Loop ? n : n - 1;
    table_.reserve(segments * kSamples + 1);
    table_.push_back(0);
    Vec2 prev = Raw(0);
    for (size_t i = 1; i <= segments * kSamples; ++i) {
        const Vec2 p = Raw(static_cast<float>(i) / kSamples);
        table_.push_back(table_.back() + (p - prev).Length());
        prev = p;
    }
}

Vec2 SplineFollower::Raw(float u) const {
    const int n = static_cast<int>(builtPoints_.size());
    const bool closed = builtWrap_ == WrapMode::Loop;
    const int segments = closed ? n : n - 1;
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // At the very end of the path u equals the segment count, so the last segment is used with t =
    // 1 instead of one that does not exist.
    int seg = std::min(static_cast<int>(u), segments - 1);
    const float t = u - static_cast<float>(seg);
    auto at = [&](int i) {
        // The double modulo handles the index -1 that the curve asks for at the first segment:
        // with n = 3 it becomes 2, the last point.
        if (closed) return builtPoints_[((i % n) + n) % n];
        return builtPoints_[std::clamp(i, 0, n - 1)];
    };
    if (builtShape_ == Shape::Linear) return at(seg) + (at(seg + 1) - at(seg)) * t;
    // Open ends repeat their end point, so the curve starts and stops on the given points.
    return CatmullRom(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), t);
}

float SplineFollower::Length() {
    Rebuild();
    return table_.empty() ? 0.0f : table_.back();
}

// With a length of 10, Loop turns -1 into 9, PingPong turns 13 into 7 on the way back, and Once
// holds 13 at 10. A path without length gives 0.
float SplineFollower::Wrap(float d) const {
    const float len = table_.empty() ? 0.0f : table_.back();
    if (len <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: {
            float w = std::fmod(d, len);
            return w < 0 ? w + len : w;
        }
        case WrapMode::PingPong: {
            float w = std::fmod(std::fabs(d), 2 * len);
            return w > len ? 2 * len - w : w;
        }
        case WrapMode::Once:
            return std::clamp(d, 0.0f, len);
    }
    return 0;
}

Vec2 SplineFollower::Evaluate(float d) {
    Rebuild();
    if (points.empty()) return {};
    // The table is empty only for fewer than two points, so this is the single-point path.
    if (table_.empty()) return points.front();
    const float w = Wrap(d);
    const auto it = std::lower_bound(table_.begin(), table_.end(), w);
    // Keeps i - 1 valid when w is 0 and the search stops at the first entry.
    const size_t i = std::clamp<size_t>(static_cast<size_t>(it - table_.begin()), 1, table_.size() - 1);
    const float a = table_[i - 1], b = table_[i];
    // Repeated points produce equal entries, and the test avoids dividing by zero there. For two
    // points 16 apart on a line, w = 2.5 lands between entries 2 and 3 with f = 0.5, so u is 2.5 /
    // 16.
    const float f = b > a ? (w - a) / (b - a) : 0.0f;
    return Raw((static_cast<float>(i - 1) + f) / kSamples);
}

void SplineFollower::Advance(float dt) {
    if (!follow || points.empty()) return;
    if (speed != 0) Engine::KeepFramesComing();
    if (std::isfinite(dt) && std::isfinite(speed)) {
        distance += speed * dt;
        // Keep the counter small so float precision does not wear away on long runs.
        const float len = Length();
        if (len > 0 && wrapMode == WrapMode::Loop) distance = Wrap(distance);
        // Reduced by a full round trip, not with Wrap: folding 13 to 7 here would lose the return
        // direction, and the object would head outward again.
        if (len > 0 && wrapMode == WrapMode::PingPong) distance = std::fmod(distance, 2 * len);
        if (wrapMode == WrapMode::Once) distance = std::clamp(distance, 0.0f, len);
    }
    const Vec2 p = Evaluate(distance);
    gameObject().SetLocalPosition({origin_.x + p.x, origin_.y + p.y, origin_.z});
}

OV_REGISTER_COMPONENT(SplineFollower, [](TypeBuilder<SplineFollower>& t) {
    t.Field("points", &SplineFollower::points)
        .Field("speed", &SplineFollower::speed)
        .Enum("wrapMode", &SplineFollower::wrapMode,
              {{"Loop", SplineFollower::WrapMode::Loop},
               {"PingPong", SplineFollower::WrapMode::PingPong},
               {"Once", SplineFollower::WrapMode::Once}})
        .Enum("shape", &SplineFollower::shape,
              {{"Linear", SplineFollower::Shape::Linear}, {"CatmullRom", SplineFollower::Shape::CatmullRom}})
        .Field("follow", &SplineFollower::follow)
        .Field("distance", &SplineFollower::distance);
});

}  // namespace ov
