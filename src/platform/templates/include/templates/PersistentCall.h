#pragma once
// A handler bound in template data: "call METHOD of the TYPE component on the object at TARGET".
// Buttons, toggles and drop-downs keep lists of these beside the listeners code adds.
#include <string>

#include "templates/FieldCodec.h"
#include "scene/GameObject.h"
#include "scene/Object.h"

namespace ov {

struct PersistentCall {
    Handle<GameObject> target;
    std::string type;
    std::string method;

    /// Calls the handler; logs once per call site when the target, type or method is missing.
    void Invoke() const;
    void Invoke(int value) const;
};

/// {"target": "relative/path", "type": "UILevelPause", "method": "OnGoHomeClick"}
template <>
struct FieldCodec<PersistentCall> {
    static bool Read(JsonView v, PersistentCall& out, LoadContext& ctx);
    static std::string Write(const PersistentCall& value);
};

}  // namespace ov
