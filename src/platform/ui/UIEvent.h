#pragma once
// An event of a widget (a click, a new value). Game code adds listeners at run time; templates
// bind methods by name (see UIMethods.h):
//     "onClick": [{"target": "", "type": "UISetting", "method": "OnCloseSettingClick"}]
// where target is a path relative to the template's root. On Invoke the template bindings run
// first, in order, then the listeners in the order they were added. A listener may add or remove
// listeners, or destroy objects, while the event runs: the run uses the list as it was.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/FieldCodec.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/UIMethods.h"

namespace ov {

/// A method bound by a template: the method METHOD of the component TYPE on TARGET.
struct PersistentCall {
    Handle<GameObject> target;
    std::string type;
    std::string method;
};

/// The decayed first type of a pack, or void.
template <class... A>
struct FirstArg {
    using type = void;
};
template <class F, class... R>
struct FirstArg<F, R...> {
    using type = std::decay_t<F>;
};

template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    /// Adds a listener; the id removes it again.
    int AddListener(Listener fn) {
        listeners_.emplace_back(nextId_, std::move(fn));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    /// Removes the listeners added at run time; template bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(A... args) {
        const std::vector<PersistentCall> calls = persistentCalls;
        for (const PersistentCall& call : calls) CallPersistent(call, args...);
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l.second) l.second(args...);
    }

    /// A method of this signature can take the event: none, or one of the event's argument.
    static bool Accepts(const UIMethods::Entry& e) {
        if (e.call) return true;
        if constexpr (sizeof...(A) == 1) {
            using Arg = typename FirstArg<A...>::type;
            if constexpr (std::is_same_v<Arg, int>) return bool(e.callInt);
            if constexpr (std::is_same_v<Arg, float>) return bool(e.callFloat);
            if constexpr (std::is_same_v<Arg, bool>) return bool(e.callBool);
            if constexpr (std::is_same_v<Arg, std::string>) return bool(e.callString);
        }
        return false;
    }

    std::vector<PersistentCall> persistentCalls;

private:
    static void CallPersistent(const PersistentCall& call, A... args) {
        GameObject* target = call.target.Get();
        if (!target || target->IsDestroying()) return;
        Component* c = target->GetComponentByTypeName(call.type);
        const UIMethods::Entry* e = UIMethods::Find(call.type, call.method);
        if (!c || !e) return;
        if constexpr (sizeof...(A) == 1) {
            using Arg = typename FirstArg<A...>::type;
            if constexpr (std::is_same_v<Arg, int>) {
                if (e->callInt) return e->callInt(*c, args...);
            } else if constexpr (std::is_same_v<Arg, float>) {
                if (e->callFloat) return e->callFloat(*c, args...);
            } else if constexpr (std::is_same_v<Arg, bool>) {
                if (e->callBool) return e->callBool(*c, args...);
            } else if constexpr (std::is_same_v<Arg, std::string>) {
                if (e->callString) return e->callString(*c, args...);
            }
        }
        if (e->call) e->call(*c);
    }

    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// Template bindings of an event: an array of {"target","type","method"}.
template <class... A>
struct FieldCodec<UIEvent<A...>> {
    static bool Read(JsonView v, UIEvent<A...>& out, LoadContext& ctx) {
        if (!v.IsArray()) {
            ctx.Fail("expected an array of {\"target\",\"type\",\"method\"}, got " + v.Describe());
            return false;
        }
        out.persistentCalls.clear();
        out.persistentCalls.resize(v.Size());
        const std::string base = ctx.jsonPath;
        for (size_t i = 0; i < v.Size(); ++i) {
            ctx.jsonPath = base + "/" + std::to_string(i);
            JsonView call = v.At(i);
            JsonView target = call.Get("target"), type = call.Get("type"), method = call.Get("method");
            if (!call.IsObject() || !type.IsString() || !method.IsString() ||
                (target.IsValid() && !target.IsString())) {
                ctx.Fail("expected {\"target\": path, \"type\": component type, \"method\": name}, got " +
                         call.Describe());
                return false;
            }
            PersistentCall& pc = out.persistentCalls[i];
            pc.type = type.AsString();
            pc.method = method.AsString();
            const UIMethods::Entry* entry = UIMethods::Find(pc.type, pc.method);
            if (!entry || !UIEvent<A...>::Accepts(*entry)) {
                ctx.Fail("no bindable method " + pc.type + "." + pc.method +
                         " of a fitting signature (register it with OV_UI_METHOD)");
                return false;
            }
            const std::string typeName = pc.type;
            ctx.DeferObjectRef(target.IsValid() ? target.AsString() : std::string(),
                               [&pc, typeName](GameObject* o) {
                                   pc.target = o;
                                   return o && o->GetComponentByTypeName(typeName);
                               });
        }
        ctx.jsonPath = base;
        return true;
    }
    static std::string Write(const UIEvent<A...>& value) {
        std::string s = "[";
        for (size_t i = 0; i < value.persistentCalls.size(); ++i) {
            const PersistentCall& pc = value.persistentCalls[i];
            if (i) s += ",";
            s += "{\"target\":" + WriteObjectRef(pc.target.Get()) + ",\"type\":" + JsonQuote(pc.type) +
                 ",\"method\":" + JsonQuote(pc.method) + "}";
        }
        return s + "]";
    }
};

}  // namespace ov
