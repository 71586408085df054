/*
 * Lets template data name a method to call on a component. Reading checks the type and method
 * against the type registry at once, but queues the target until the tree is complete. Each call
 * then looks up the component and the method again by name, so it copes with a target that has
 * since gone.
 */
#include "templates/PersistentCall.h"

#include "base/Log.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

// Returns null and logs if any link is missing. COMPONENT may be set even then, so callers must
// test the returned method before using it.
const MethodInfo* Resolve(const PersistentCall& call, Component*& component) {
    GameObject* o = call.target.Get();
    component = o ? o->GetComponentByTypeName(call.type) : nullptr;
    const TypeInfo* type = TypeRegistry::Instance().Find(call.type);
    const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
    if (!component || !method) {
        Log::Info("bound handler " + call.type + "." + call.method + " has no target" +
                  (o ? " component on \"" + o->Path() + "\"" : std::string(" object")));
        return nullptr;
    }
    return method;
}

}  // namespace

void PersistentCall::Invoke() const {
    Component* c = nullptr;
    if (const MethodInfo* m = Resolve(*this, c)) m->call(*c);
}

void PersistentCall::Invoke(int value) const {
    Component* c = nullptr;
    if (const MethodInfo* m = Resolve(*this, c)) m->callInt(*c, value);
}

bool FieldCodec<PersistentCall>::Read(JsonView v, PersistentCall& out, LoadContext& ctx) {
    if (!v.IsObject() || !v.Get("type").IsString() || !v.Get("method").IsString()) {
        ctx.Fail("expected {\"target\": path, \"type\": component, \"method\": handler}, got " + v.Describe());
        return false;
    }
    // The names are stored before they are checked; a failed check makes the whole build fail, so
    // the half-filled value is not used.
    out.type = v.Get("type").AsString();
    out.method = v.Get("method").AsString();
    const TypeInfo* type = TypeRegistry::Instance().Find(out.type);
    if (!type) {
        ctx.Fail("unknown component type \"" + out.type + "\" in a bound handler");
        return false;
    }
    if (!type->FindMethod(out.method)) {
        ctx.Fail(out.type + " has no bindable handler \"" + out.method + "\"");
        return false;
    }
    JsonView target = v.Get("target");
    // Without a target string the path is empty, which the resolver takes as the root of the
    // template being read.
    const std::string path = target.IsString() ? target.AsString() : std::string();
    const std::string typeName = out.type;
    // OUT is captured by reference and must stay at its address until the queue is resolved.
    // Returning false for an object without the component turns a wrong target into a load error
    // instead of a log line at the first call.
    ctx.DeferObjectRef(path, [&out, typeName](GameObject* o) {
        out.target = o;
        return o && o->GetComponentByTypeName(typeName);
    });
    return true;
}

std::string FieldCodec<PersistentCall>::Write(const PersistentCall& value) {
    return "{\"target\":" + WriteObjectRef(value.target.Get()) + ",\"type\":" + JsonQuote(value.type) +
           ",\"method\":" + JsonQuote(value.method) + "}";
}

}  // namespace ov
