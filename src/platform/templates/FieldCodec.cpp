/*
 * Turns template JSON into field values and field values back into JSON text, with a reader and a
 * writer for each plain type. A reader checks the shape of the JSON first; on a mismatch it
 * records an error in the load context, returns false and leaves the field as it was. Vectors,
 * colours and rectangles share one reader for short number arrays. Object references cannot be
 * looked up while the tree is still being built, so they are queued in the context instead.
 */
#include "templates/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ov {
namespace {

std::string Num(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// OUT needs room for maxCount floats. Entries beyond the array's length are not touched, so
// callers fill in their defaults first. A bad element can leave OUT half written, which is why
// callers pass a local array and copy it to the field on success.
bool ReadFloats(JsonView v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx, const char* what) {
    if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
        ctx.Fail(std::string("expected ") + what + ", got " + v.Describe());
        return false;
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        JsonView e = v.At(i);
        if (!e.IsNumber()) {
            ctx.Fail(std::string("expected ") + what + ", got " + v.Describe());
            return false;
        }
        out[i] = static_cast<float>(e.AsNumber());
    }
    return true;
}

}  // namespace

bool FieldCodec<bool>::Read(JsonView v, bool& out, LoadContext& ctx) {
    if (!v.IsBool()) {
        ctx.Fail("expected true or false, got " + v.Describe());
        return false;
    }
    out = v.AsBool();
    return true;
}
std::string FieldCodec<bool>::Write(const bool& value) { return value ? "true" : "false"; }

bool FieldCodec<int>::Read(JsonView v, int& out, LoadContext& ctx) {
    // The range is checked before the cast, so 2147483648 is an error and not a wrapped negative
    // number.
    if (!v.IsInteger() || v.AsInteger() < std::numeric_limits<int>::min() ||
        v.AsInteger() > std::numeric_limits<int>::max()) {
        ctx.Fail("expected an integer, got " + v.Describe());
        return false;
    }
    out = static_cast<int>(v.AsInteger());
    return true;
}
std::string FieldCodec<int>::Write(const int& value) { return std::to_string(value); }

bool FieldCodec<float>::Read(JsonView v, float& out, LoadContext& ctx) {
    if (!v.IsNumber()) {
        ctx.Fail("expected a number, got " + v.Describe());
        return false;
    }
    out = static_cast<float>(v.AsNumber());
    return true;
}
std::string FieldCodec<float>::Write(const float& value) { return Num(value); }

bool FieldCodec<double>::Read(JsonView v, double& out, LoadContext& ctx) {
    if (!v.IsNumber()) {
        ctx.Fail("expected a number, got " + v.Describe());
        return false;
    }
    out = v.AsNumber();
    return true;
}
std::string FieldCodec<double>::Write(const double& value) { return Num(value); }

bool FieldCodec<std::string>::Read(JsonView v, std::string& out, LoadContext& ctx) {
    if (!v.IsString()) {
        ctx.Fail("expected a string, got " + v.Describe());
        return false;
    }
    out = v.AsString();
    return true;
}
std::string FieldCodec<std::string>::Write(const std::string& value) { return JsonQuote(value); }

bool FieldCodec<Vec2>::Read(JsonView v, Vec2& out, LoadContext& ctx) {
    float f[2] = {0, 0};
    if (!ReadFloats(v, f, 2, 2, ctx, "[x, y]")) return false;
    out = {f[0], f[1]};
    return true;
}
std::string FieldCodec<Vec2>::Write(const Vec2& v) { return "[" + Num(v.x) + "," + Num(v.y) + "]"; }

bool FieldCodec<Vec3>::Read(JsonView v, Vec3& out, LoadContext& ctx) {
    // The third value stays 0 when two are given: [3, 4] reads as (3, 4, 0), whatever z the field
    // held before.
    float f[3] = {0, 0, 0};
    if (!ReadFloats(v, f, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
std::string FieldCodec<Vec3>::Write(const Vec3& v) {
    return "[" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + "]";
}

bool FieldCodec<Color>::Read(JsonView v, Color& out, LoadContext& ctx) {
    if (v.IsString()) {
        // "#rrggbb" or "#rrggbbaa", as the style guide writes colours.
        const std::string s = v.AsString();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length picks the form, since sscanf alone would ignore trailing characters.
        // "#ff8000" gives 255, 128, 0 and keeps the alpha of 255, so the colour is about (1,
        // 0.502, 0, 1).
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) {
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + v.Describe());
            return false;
        }
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // Array components are used as given, with no division by 255; three numbers mean an alpha of
    // 1.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(v, f, 3, 4, ctx, "[r, g, b] or [r, g, b, a]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
std::string FieldCodec<Color>::Write(const Color& c) {
    return "[" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + "]";
}

bool FieldCodec<Rect>::Read(JsonView v, Rect& out, LoadContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    if (!ReadFloats(v, f, 4, 4, ctx, "[x, y, w, h]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
std::string FieldCodec<Rect>::Write(const Rect& r) {
    return "[" + Num(r.x) + "," + Num(r.y) + "," + Num(r.w) + "," + Num(r.h) + "]";
}

// True means that the value was well formed, not that the object exists: a path that leads nowhere
// fails later, when the context's queue is resolved. The setters in FieldCodec.h hold the field by
// reference, so it must not move until then; the list codec resizes its vector before reading the
// elements for this reason.
bool ReadObjectPath(JsonView v, LoadContext& ctx, std::function<bool(GameObject*)> set,
                    const std::function<void()>& clear) {
    if (v.IsNull()) {
        clear();
        return true;
    }
    if (!v.IsString()) {
        ctx.Fail("expected a path string or null, got " + v.Describe());
        return false;
    }
    ctx.DeferObjectRef(v.AsString(), std::move(set));
    return true;
}

std::string WriteObjectRef(const GameObject* object) { return object ? JsonQuote(object->Path()) : "null"; }

}  // namespace ov
