#pragma once
// How a public field of a component is read from template JSON and written out for the driver.
// Plain types are defined in the engine layer; references, lists and enums are built on them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene/GameObject.h"
#include "data/JsonView.h"
#include "templates/JsonPathScope.h"
#include "templates/LoadContext.h"
#include "base/Math.h"
#include "scene/Object.h"

namespace ov {

template <class T>
struct FieldCodec;

#define OV_PLAIN_CODEC(T)                                                   \
    template <>                                                             \
    struct FieldCodec<T> {                                                  \
        static bool Read(JsonView v, T& out, LoadContext& ctx);             \
        static std::string Write(const T& value);                           \
    };
OV_PLAIN_CODEC(bool)
OV_PLAIN_CODEC(int)
OV_PLAIN_CODEC(float)
OV_PLAIN_CODEC(double)
OV_PLAIN_CODEC(std::string)
OV_PLAIN_CODEC(Vec2)
OV_PLAIN_CODEC(Vec3)
OV_PLAIN_CODEC(Color)
OV_PLAIN_CODEC(Rect)
#undef OV_PLAIN_CODEC

/// Text of a referenced object for the driver: its scene path, or null.
std::string WriteObjectRef(const GameObject* object);

/// Reads a reference written as a path relative to the template's root, or null: CLEAR runs at
/// once for null, SET once the whole tree exists (it says whether the target fits).
bool ReadObjectPath(JsonView v, LoadContext& ctx, std::function<bool(GameObject*)> set,
                    const std::function<void()>& clear);

/// A reference to a scene object.
template <>
struct FieldCodec<Handle<GameObject>> {
    static bool Read(JsonView v, Handle<GameObject>& out, LoadContext& ctx) {
        return ReadObjectPath(
            v, ctx,
            [&out](GameObject* o) {
                out = o;
                return o != nullptr;
            },
            [&out] { out.Reset(); });
    }
    static std::string Write(const Handle<GameObject>& value) { return WriteObjectRef(value.Get()); }
};

/// A reference to a component: the path of its object; the first component of type T there.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldCodec<Handle<T>> {
    static bool Read(JsonView v, Handle<T>& out, LoadContext& ctx) {
        return ReadObjectPath(
            v, ctx,
            [&out](GameObject* o) {
                T* c = o ? o->GetComponent<T>() : nullptr;
                out = c;
                return c != nullptr;
            },
            [&out] { out.Reset(); });
    }
    static std::string Write(const Handle<T>& value) {
        T* c = value.Get();
        return WriteObjectRef(c ? &c->gameObject() : nullptr);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(JsonView v, std::vector<E>& out, LoadContext& ctx) {
        if (!v.IsArray()) {
            ctx.Fail("expected an array, got " + v.Describe());
            return false;
        }
        out.clear();
        out.resize(v.Size());
        for (size_t i = 0; i < v.Size(); ++i) {
            JsonPathScope item(ctx, i);
            if (!FieldCodec<E>::Read(v.At(i), out[i], ctx)) return false;
        }
        return true;
    }
    static std::string Write(const std::vector<E>& value) {
        std::string s = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) s += ",";
            s += FieldCodec<E>::Write(value[i]);
        }
        return s + "]";
    }
};

}  // namespace ov
