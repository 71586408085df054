#pragma once
// An event of a widget (a click, a new value). Game code adds listeners at run time; templates
// bind handlers by name (PersistentCall.h; the handler is registered with TypeBuilder::Method):
//     "onClick": [{"target": "", "type": "UISetting", "method": "OnCloseSettingClick"}]
// where target is a path relative to the template's root. On Invoke the template bindings run
// first, in order, then the listeners in the order they were added. A listener may add or remove
// listeners, or destroy objects, while the event runs: the run uses the lists as they were.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "templates/FieldCodec.h"
#include "templates/PersistentCall.h"
#include "templates/TypeRegistry.h"

namespace ov {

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
        for (const PersistentCall& call : calls) {
            // Bound handlers take nothing or an int; a bool arrives as 0 or 1, a float not at all.
            if constexpr (sizeof...(A) == 1 && (std::is_integral_v<std::decay_t<A>> && ...)) {
                call.Invoke(static_cast<int>(args)...);
            } else {
                call.Invoke();
            }
        }
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l.second) l.second(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// Template bindings of an event: an array of {"target","type","method"}.
template <class... A>
struct FieldCodec<UIEvent<A...>> {
    static bool Read(JsonView v, UIEvent<A...>& out, LoadContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Read(v, out.persistentCalls, ctx);
    }
    static std::string Write(const UIEvent<A...>& value) {
        return FieldCodec<std::vector<PersistentCall>>::Write(value.persistentCalls);
    }
};

}  // namespace ov
