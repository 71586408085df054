/*
 * Maps component type names to one record each, holding factory, fields and handlers. Registration
 * adds records; lookups by string return null for an unknown name.
 */
#include "templates/TypeRegistry.h"

#include "base/Log.h"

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
    // Built on the first call, so registrars running during static initialisation can use it in
    // whatever order they come.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // The record is refilled in place, so pointers from Find stay valid and Names keeps its
        // first position.
        TypeInfo& t = *it->second;
        Log::Warning("component type \"" + name + "\" registered twice; the later one wins");
        t.create = std::move(create);
        t.fields.clear();
        t.methods.clear();
        return t;
    }
    // NAME is copied here because the map entry takes it by move afterwards.
    types_.push_back(std::make_unique<TypeInfo>(TypeInfo{name, std::move(create), {}, {}}));
    byName_.emplace(std::move(name), types_.back().get());
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

}  // namespace ov
