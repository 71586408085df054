#pragma once
// One instantiation of a template: the general reader of a JSON object tree (nested templates and
// their overrides, every error with its file and JSON path) and the builder of compiled nodes,
// which reads the same and fails the same in the same order (TemplateProgram.h).
#include <memory>
#include <string>
#include <vector>

#include "data/JsonView.h"
#include "templates/LoadContext.h"
#include "templates/TemplateLibrary.h"
#include "templates/TemplateProgram.h"

namespace ov {

class Component;

struct TemplateLibrary::Build {
    TemplateLibrary& lib;
    Scene& scene;
    LoadContext ctx;
    std::vector<std::string> stack;  // templates being expanded, for cycle detection

    std::unique_ptr<GameObject> Expand(const Template& tpl);
    std::unique_ptr<GameObject> Node(JsonView node, bool templateRoot);
    /// The same as Node for a compiled node: the same reads, scopes and errors, in the same order.
    std::unique_ptr<GameObject> Compiled(const Template::Program& program, size_t index, bool templateRoot);
    bool ApplyTransform(JsonView t, GameObject& obj);
    bool ApplyField(JsonView value, const std::string& key, const FieldInfo* field, Component& comp,
                    const TypeInfo& type);
    bool ReadObjectKeys(JsonView node, GameObject& obj);
    bool ReadTransform(JsonView t, GameObject& obj);
    bool ReadComponent(JsonView c, GameObject& obj);
    bool ReadFields(JsonView fields, Component& comp, const TypeInfo& type, bool allowType);
    bool ApplyOverrides(JsonView overrides, GameObject& instance);
    bool ResolveDeferred(size_t first);
};

}  // namespace ov
