/*
 * Keeps component types in the order they were first registered and finds types, fields and
 * methods by exact name with a linear scan, giving null when nothing matches.
 */
#include "platform/TypeRegistry.h"

#include "platform/Log.h"

namespace ov {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    for (auto& t : types_) {
        if (t->name == name) {
            Log::Warning("component type \"" + name + "\" registered twice; the later one wins");
            // The entry is refilled in place, so references to it stay valid and Names lists it
            // once.
            t->create = std::move(create);
            t->fields.clear();
            t->methods.clear();
            return *t;
        }
    }
    // Each TypeInfo is allocated separately, so the returned reference survives growth of the
    // list.
    types_.push_back(std::make_unique<TypeInfo>(TypeInfo{std::move(name), std::move(create), {}, {}}));
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

}  // namespace ov
