/*
 * Flattens a JSON object tree into a vector of nodes in which parents come before their children
 * and refer to them by index. A node that breaks a rule checked here is not an error: it is marked
 * general and keeps just its JSON, and its subtree is not compiled.
 */
#include "templates/TemplateProgram.h"

#include <nlohmann/json.hpp>

#include "templates/TypeRegistry.h"

namespace ov {

namespace {
using Json = nlohmann::json;
}  // namespace

// V must be an object, since key() throws on array iterators; the callers here test IsObject
// first.
bool OnlyKeys(JsonView v, std::initializer_list<const char*> allowed) {
    const Json& j = *static_cast<const Json*>(v.Raw());
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) return false;
    }
    return true;
}

size_t Template::Program::Compile(JsonView json, bool templateRoot, const std::string& file) {
    const size_t index = nodes.size();
    // The slot is taken before any child is compiled, so a root with children A and B, where A has
    // a child C, gets root 0, A 1, C 2, B 3.
    nodes.push_back({});
    auto general = [&] {
        nodes[index] = NodeSpec{};
        nodes[index].json = json;
        nodes[index].general = true;
        return index;
    };
    // Anything the general reader would question is left to it, so that errors read as before.
    if (!json.IsObject() || json.Get("template").IsValid()) return general();
    if (!OnlyKeys(json, {"name", "active", "tag", "layer", "transform", "components", "children"})) return general();
    NodeSpec n;
    n.json = json;
    JsonView name = json.Get("name");
    if (name.IsValid() && !name.IsString()) return general();
    // "Prefabs/UI/UIMain" gives "UIMain". Without a slash, npos + 1 wraps to 0 and the whole path
    // is the name.
    n.objectName = name.IsValid() ? name.AsString() : templateRoot ? file.substr(file.rfind('/') + 1) : "GameObject";
    // These values are kept unchecked; a wrong type here does not make the node general.
    n.active = json.Get("active");
    n.tag = json.Get("tag");
    n.layer = json.Get("layer");
    n.transform = json.Get("transform");
    if (n.transform.IsValid() && (!n.transform.IsObject() || !OnlyKeys(n.transform, {"position", "rotation", "scale"})))
        return general();
    if (JsonView comps = json.Get("components"); comps.IsValid()) {
        if (!comps.IsArray()) return general();
        for (size_t i = 0; i < comps.Size(); ++i) {
            JsonView c = comps.At(i);
            if (!c.IsObject()) return general();
            JsonView typeName = c.Get("type");
            const TypeInfo* type = typeName.IsString() ? TypeRegistry::Instance().Find(typeName.AsString()) : nullptr;
            if (!type) return general();
            ComponentSpec comp{type, {}};
            const Json& j = *static_cast<const Json*>(c.Raw());
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "type") continue;
                const FieldInfo* field = it.key() == "enabled" ? nullptr : type->FindField(it.key());
                if (!field && it.key() != "enabled") return general();
                comp.fields.push_back({&it.key(), field, JsonView(&it.value())});
            }
            n.components.push_back(std::move(comp));
        }
    }
    JsonView children = json.Get("children");
    // The last check that can turn the node general, made before any child is appended, so no
    // orphaned nodes are left behind.
    if (children.IsValid() && !children.IsArray()) return general();
    nodes[index] = std::move(n);
    if (children.IsValid()) {
        for (size_t i = 0; i < children.Size(); ++i) {
            // Kept in a local because the recursive call may reallocate nodes, which would leave a
            // reference to nodes[index] taken before it dangling.
            const size_t child = Compile(children.At(i), false, file);
            nodes[index].children.push_back(child);
        }
    }
    return index;
}

}  // namespace ov
