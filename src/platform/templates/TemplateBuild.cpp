/*
 * Turns a parsed template into a tree of game objects that is still detached from the scene.
 * Expand enters one template file and walks it either as raw JSON, through Node, or as a prepared
 * program, through Compiled; both paths end in the same field and transform readers. A node that
 * names another template goes back into Expand, then has its own keys and overrides laid over the
 * result. All of this shares ctx, which holds the current file, JSON path, root object and pending
 * references. The first failure is recorded there and ends the build through null or false
 * returns.
 */
#include "templates/TemplateBuild.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "templates/FieldCodec.h"
#include "templates/JsonPathScope.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

using Json = nlohmann::json;
using PathScope = JsonPathScope;

}  // namespace

// Builds one template file and hands the detached root to the caller, or null after a failure. The
// stack holds the files being expanded right now, so only a file inside itself counts as a cycle:
// A including B including A stops with "A -> B -> A", while two instances of B side by side are
// fine, because B is popped in between.
std::unique_ptr<GameObject> TemplateLibrary::Build::Expand(const Template& tpl) {
    if (std::find(stack.begin(), stack.end(), tpl.Path()) != stack.end()) {
        std::string chain;
        for (const auto& s : stack) chain += s + " -> ";
        ctx.Fail("template cycle: " + chain + tpl.Path());
        return nullptr;
    }
    stack.push_back(tpl.Path());
    const std::string savedFile = ctx.file;
    const JsonPathScope* savedPath = ctx.pathTop;
    GameObject* savedRoot = ctx.root;
    ctx.file = tpl.Path();
    ctx.pathTop = nullptr;  // paths inside the nested file start at its root
    // Marks where this file's own references begin. If the including file already has 3 waiting
    // and this one adds 2, only entries 3 and 4 are resolved below and the first 3 stay for the
    // outer file.
    const size_t firstRef = ctx.deferred.size();
    auto obj = tpl.program_ ? Compiled(*tpl.program_, 0, true) : Node(JsonView(tpl.document_.get()), true);
    // A failure leaves the file, path and stack as they are, so they still describe where the
    // error lies. A Build that has failed must therefore not be used again.
    if (ctx.Failed()) return nullptr;
    // A template's own references point into its tree as written: resolve them before the
    // including template's overrides rename, move or reassign anything.
    if (!ResolveDeferred(firstRef)) return nullptr;
    ctx.file = savedFile;
    ctx.pathTop = savedPath;
    ctx.root = savedRoot;
    stack.pop_back();
    return obj;
}

// Reads one JSON node and its whole subtree. With a "template" key it is an instance, otherwise a
// plain object; templateRoot is true only for the top node of a file, which becomes ctx.root and
// may take its name from the file.
std::unique_ptr<GameObject> TemplateLibrary::Build::Node(JsonView node, bool templateRoot) {
    if (!node.IsObject()) {
        ctx.Fail("expected an object node, got " + node.Describe());
        return nullptr;
    }
    if (JsonView ref = node.Get("template"); ref.IsValid()) {
        // An instance cannot list "components" or "children" of its own: what it changes inside
        // the nested tree goes through "overrides", and a misspelt key is an error instead of
        // being ignored.
        if (!RequireOnlyKeys(node, {"template", "name", "active", "tag", "layer", "transform", "overrides"}, ctx,
                             "an instance node"))
            return nullptr;
        std::unique_ptr<GameObject> obj;
        {
            PathScope scope(ctx, "template");
            if (!ref.IsString()) {
                ctx.Fail("expected a resource path string, got " + ref.Describe());
                return nullptr;
            }
            std::string error;
            auto nested = lib.LoadQuiet(ref.AsString(), error);
            if (!nested) {
                ctx.Fail(error);
                return nullptr;
            }
            obj = Expand(*nested);
            if (!obj) return nullptr;
        }
        // Expand has put the including file's root back, so a file whose top node is itself an
        // instance must name that object as its root before the overrides are read. An instance
        // further down leaves the root alone.
        if (templateRoot) ctx.root = obj.get();
        if (!ReadObjectKeys(node, *obj)) return nullptr;
        // Overrides come after Expand has settled the nested file's references. References that an
        // override itself adds stay pending until the including file is complete.
        if (JsonView o = node.Get("overrides"); o.IsValid()) {
            PathScope scope(ctx, "overrides");
            if (!ApplyOverrides(o, *obj)) return nullptr;
        }
        return obj;
    }

    if (!RequireOnlyKeys(node, {"name", "active", "tag", "layer", "transform", "components", "children"}, ctx,
                         "a node"))
        return nullptr;
    JsonView name = node.Get("name");
    if (name.IsValid() && !name.IsString()) {
        PathScope scope(ctx, "name");
        ctx.Fail("expected a string, got " + name.Describe());
        return nullptr;
    }
    // A template root without a name is named after its file, as the instance of "Prefabs/Player"
    // is "Player".
    std::string objectName = "GameObject";
    if (name.IsValid()) {
        objectName = name.AsString();
    } else if (templateRoot) {
        // For "Prefabs/Player" the slash is at index 7, so the name starts at 8. Without a slash
        // rfind gives npos, which plus one wraps to 0 and keeps the whole path.
        objectName = ctx.file.substr(ctx.file.rfind('/') + 1);
    }
    auto obj = scene.CreateDetached(std::move(objectName));
    // Set before any key or component is read, so that everything read below this node already
    // sees the right root.
    if (templateRoot) ctx.root = obj.get();
    if (!ReadObjectKeys(node, *obj)) return nullptr;

    if (JsonView comps = node.Get("components"); comps.IsValid()) {
        PathScope scope(ctx, "components");
        if (!comps.IsArray()) {
            ctx.Fail("expected an array, got " + comps.Describe());
            return nullptr;
        }
        for (size_t i = 0; i < comps.Size(); ++i) {
            PathScope item(ctx, i);
            if (!ReadComponent(comps.At(i), *obj)) return nullptr;
        }
    }
    if (JsonView children = node.Get("children"); children.IsValid()) {
        PathScope scope(ctx, "children");
        if (!children.IsArray()) {
            ctx.Fail("expected an array, got " + children.Describe());
            return nullptr;
        }
        for (size_t i = 0; i < children.Size(); ++i) {
            PathScope item(ctx, i);
            // Expanding a nested instance moves ctx.root, so it is put back before the result is
            // checked and before the next sibling is read.
            GameObject* root = ctx.root;
            auto child = Node(children.At(i), false);
            ctx.root = root;
            if (!child) return nullptr;
            scene.Attach(std::move(child), obj.get());
        }
    }
    return obj;
}

// Applies the keys shared by plain nodes, instances and overrides. An absent key leaves the
// object's present value alone, which is what lets an instance change its layer and keep the tag
// its template gave it.
bool TemplateLibrary::Build::ReadObjectKeys(JsonView node, GameObject& obj) {
    if (JsonView v = node.Get("name"); v.IsValid()) {
        PathScope scope(ctx, "name");
        if (!FieldCodec<std::string>::Read(v, obj.name, ctx)) return false;
    }
    if (JsonView v = node.Get("active"); v.IsValid()) {
        PathScope scope(ctx, "active");
        bool active = true;
        if (!FieldCodec<bool>::Read(v, active, ctx)) return false;
        obj.SetActive(active);
    }
    if (JsonView v = node.Get("tag"); v.IsValid()) {
        PathScope scope(ctx, "tag");
        if (!FieldCodec<std::string>::Read(v, obj.tag, ctx)) return false;
    }
    if (JsonView v = node.Get("layer"); v.IsValid()) {
        PathScope scope(ctx, "layer");
        if (!FieldCodec<int>::Read(v, obj.layer, ctx)) return false;
    }
    if (JsonView v = node.Get("transform"); v.IsValid()) {
        PathScope scope(ctx, "transform");
        if (!ReadTransform(v, obj)) return false;
    }
    return true;
}

// Checks the shape and then applies it. Compiled skips this check and calls ApplyTransform
// directly, so a transform in a program must already be an object with just these three keys.
bool TemplateLibrary::Build::ReadTransform(JsonView t, GameObject& obj) {
    if (!t.IsObject()) {
        ctx.Fail("expected an object, got " + t.Describe());
        return false;
    }
    if (!RequireOnlyKeys(t, {"position", "rotation", "scale"}, ctx, "a transform")) return false;
    return ApplyTransform(t, obj);
}

// Sets only the parts that are present. Position and vector rotation start from the object's
// current values, scale from 1, 1, 1.
bool TemplateLibrary::Build::ApplyTransform(JsonView t, GameObject& obj) {
    if (JsonView v = t.Get("position"); v.IsValid()) {
        PathScope scope(ctx, "position");
        Vec3 p = obj.localPosition();
        if (!FieldCodec<Vec3>::Read(v, p, ctx)) return false;
        obj.SetLocalPosition(p);
    }
    if (JsonView v = t.Get("rotation"); v.IsValid()) {
        PathScope scope(ctx, "rotation");
        if (v.IsNumber()) {
            // A single number is a turn in the plane: 90 gives (0, 0, 90) and replaces any x and y
            // angles the object had.
            obj.SetLocalEulerAngles({0, 0, static_cast<float>(v.AsNumber())});
        } else {
            Vec3 e = obj.localEulerAngles();
            if (!FieldCodec<Vec3>::Read(v, e, ctx)) return false;
            obj.SetLocalEulerAngles(e);
        }
    }
    if (JsonView v = t.Get("scale"); v.IsValid()) {
        PathScope scope(ctx, "scale");
        if (v.IsNumber()) {
            const float s = static_cast<float>(v.AsNumber());
            // A single number scales the plane only: 2 gives (2, 2, 1).
            obj.SetLocalScale({s, s, 1});
        } else {
            Vec3 s{1, 1, 1};
            if (!FieldCodec<Vec3>::Read(v, s, ctx)) return false;
            // A pair such as [2, 3] becomes (2, 3, 1), whatever the codec left in z.
            if (v.Size() == 2) s.z = 1;
            obj.SetLocalScale(s);
        }
    }
    return true;
}

bool TemplateLibrary::Build::ReadComponent(JsonView c, GameObject& obj) {
    if (!c.IsObject()) {
        ctx.Fail("expected a component object, got " + c.Describe());
        return false;
    }
    JsonView typeName = c.Get("type");
    if (!typeName.IsString()) {
        PathScope scope(ctx, "type");
        ctx.Fail("expected a component type name, got " + typeName.Describe());
        return false;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName.AsString());
    if (!type) {
        PathScope scope(ctx, "type");
        ctx.Fail("unknown component type \"" + typeName.AsString() + "\"");
        return false;
    }
    std::unique_ptr<Component> comp = type->create();
    Component& ref = *comp;
    // The object owns the component from here on, so the fields are read through the reference
    // taken before the move. If a field fails, the component goes away with the object.
    obj.AttachComponent(std::move(comp));
    return ReadFields(c, ref, *type, true);
}

// Writes each member of a JSON object into the component, refusing names its type does not have.
// allowType is true for a component in a node, where "type" has already been used to create it; an
// override passes false and gets no such exemption.
bool TemplateLibrary::Build::ReadFields(JsonView fields, Component& comp, const TypeInfo& type, bool allowType) {
    if (!fields.IsObject()) {
        ctx.Fail("expected an object of fields, got " + fields.Describe());
        return false;
    }
    const Json& j = *static_cast<const Json*>(fields.Raw());
    // This JSON type keeps its members sorted by key, so fields are applied in key order and not
    // in the order they are written in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (allowType && key == "type") continue;
        PathScope scope(ctx, key);
        const FieldInfo* field = key == "enabled" ? nullptr : type.FindField(key);
        if (!field && key != "enabled") {
            ctx.Fail("unknown field \"" + key + "\" of " + type.name);
            return false;
        }
        if (!ApplyField(JsonView(&it.value()), key, field, comp, type)) return false;
    }
    return true;
}

// Shared by the JSON and the compiled path. A null field stands for "enabled", which is a state of
// every component and not a registered field, so callers must refuse unknown names before they get
// here.
bool TemplateLibrary::Build::ApplyField(JsonView value, const std::string& key, const FieldInfo* field,
                                        Component& comp, const TypeInfo& type) {
    if (!field) {  // "enabled"
        bool enabled = true;
        if (!FieldCodec<bool>::Read(value, enabled, ctx)) return false;
        comp.SetEnabled(enabled);
        return true;
    }
    if (!field->read(comp, value, ctx)) {
        // A reader may return false without a message of its own; this makes sure a false result
        // always comes with a recorded error, and keeps a more exact one if there is one.
        if (!ctx.Failed()) ctx.Fail("bad value for " + type.name + "." + key);
        return false;
    }
    return true;
}

// Does Node's work from the prepared node at index, whose children are indices into the same list.
// Types and fields are already looked up, but values are still read here, under the same path
// steps as in Node so that errors point to the same place. A change to how Node reads a plain
// object has to be repeated here.
std::unique_ptr<GameObject> TemplateLibrary::Build::Compiled(const Template::Program& program, size_t index,
                                                             bool templateRoot) {
    const Template::Program::NodeSpec& n = program.nodes[index];
    // Nodes marked general are read from their JSON, together with everything below them.
    if (n.general) return Node(n.json, templateRoot);
    auto obj = scene.CreateDetached(n.objectName);
    if (templateRoot) ctx.root = obj.get();
    // The keys in the order ReadObjectKeys reads them; the name is already set.
    if (n.active.IsValid()) {
        PathScope scope(ctx, "active");
        bool active = true;
        if (!FieldCodec<bool>::Read(n.active, active, ctx)) return nullptr;
        obj->SetActive(active);
    }
    if (n.tag.IsValid()) {
        PathScope scope(ctx, "tag");
        if (!FieldCodec<std::string>::Read(n.tag, obj->tag, ctx)) return nullptr;
    }
    if (n.layer.IsValid()) {
        PathScope scope(ctx, "layer");
        if (!FieldCodec<int>::Read(n.layer, obj->layer, ctx)) return nullptr;
    }
    if (n.transform.IsValid()) {
        PathScope scope(ctx, "transform");
        if (!ApplyTransform(n.transform, *obj)) return nullptr;
    }
    if (!n.components.empty()) {
        PathScope scope(ctx, "components");
        for (size_t i = 0; i < n.components.size(); ++i) {
            PathScope item(ctx, i);
            const Template::Program::ComponentSpec& c = n.components[i];
            std::unique_ptr<Component> comp = c.type->create();
            Component& ref = *comp;
            obj->AttachComponent(std::move(comp));
            for (const Template::Program::FieldSpec& f : c.fields) {
                PathScope field(ctx, *f.key);
                if (!ApplyField(f.value, *f.key, f.field, ref, *c.type)) return nullptr;
            }
        }
    }
    if (!n.children.empty()) {
        PathScope scope(ctx, "children");
        for (size_t i = 0; i < n.children.size(); ++i) {
            PathScope item(ctx, i);
            GameObject* root = ctx.root;
            auto child = Compiled(program, n.children[i], false);
            ctx.root = root;
            if (!child) return nullptr;
            scene.Attach(std::move(child), obj.get());
        }
    }
    return obj;
}

// Changes objects already inside an instance, keyed by path, with the empty path meaning the
// instance itself. It can neither add children nor add components.
bool TemplateLibrary::Build::ApplyOverrides(JsonView overrides, GameObject& instance) {
    if (!overrides.IsObject()) {
        ctx.Fail("expected an object keyed by paths inside the instance, got " + overrides.Describe());
        return false;
    }
    const Json& j = *static_cast<const Json*>(overrides.Raw());
    // Every path names an object of the nested template as written: find them all before an
    // override renames or moves anything.
    std::vector<Handle<GameObject>> targets;
    for (auto it = j.begin(); it != j.end(); ++it) {
        GameObject* target = it.key().empty() ? &instance : instance.FindPath(it.key());
        if (!target) {
            PathScope scope(ctx, it.key());
            ctx.Fail("no object \"" + it.key() + "\" inside the instance");
            return false;
        }
        targets.emplace_back(target);
    }
    size_t index = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope scope(ctx, it.key());
        // Both loops walk the same JSON in the same order, so index pairs each path with its
        // object. Looking up here would fail for "Body" renamed to "Torso" followed by "Body/Eye",
        // as the old path no longer exists.
        GameObject* target = targets[index++].Get();
        JsonView o(&it.value());
        if (!o.IsObject()) {
            ctx.Fail("expected an object, got " + o.Describe());
            return false;
        }
        if (!RequireOnlyKeys(o, {"name", "active", "tag", "layer", "transform", "components"}, ctx, "an override"))
            return false;
        if (!ReadObjectKeys(o, *target)) return false;
        JsonView comps = o.Get("components");
        if (!comps.IsValid()) continue;
        PathScope cs(ctx, "components");
        if (!comps.IsObject()) {
            ctx.Fail("expected an object keyed by component type, got " + comps.Describe());
            return false;
        }
        const Json& cj = *static_cast<const Json*>(comps.Raw());
        for (auto ct = cj.begin(); ct != cj.end(); ++ct) {
            PathScope tscope(ctx, ct.key());
            // Components are keyed by type name here, unlike the array in a node, and must already
            // be on the object.
            Component* comp = target->GetComponentByTypeName(ct.key());
            const TypeInfo* type = TypeRegistry::Instance().Find(ct.key());
            if (!comp || !type) {
                ctx.Fail("no component " + ct.key() + " on \"" + it.key() + "\"");
                return false;
            }
            if (!ReadFields(JsonView(&ct.value()), *comp, *type, false)) return false;
        }
    }
    return true;
}

// Connects the references recorded from index first onward, once the objects they may name exist.
// An empty path or "." means the root stored with the reference; other paths are searched from
// that root.
bool TemplateLibrary::Build::ResolveDeferred(size_t first) {
    for (size_t i = first; i < ctx.deferred.size(); ++i) {
        auto& d = ctx.deferred[i];
        GameObject* target = d.path.empty() || d.path == "." ? d.root : d.root->FindPath(d.path);
        // The setter also gets a null target and decides whether to accept it; the message then
        // tells a missing object from one without the needed component.
        if (!d.set(target)) {
            // The path scopes of the field have closed by now, so the error uses the file and JSON
            // path saved with the reference.
            ctx.FailAt(d.file, d.jsonPath,
                       "reference \"" + d.path +
                           (target ? "\" lacks the component the field needs" : "\" names no object"));
            return false;
        }
    }
    // Drops only this file's entries; those of the including files, before first, are still
    // waiting.
    ctx.deferred.resize(first);
    return true;
}

}  // namespace ov
