#pragma once
// A template document compiled once into a flat list of nodes (types and fields looked up, keys
// checked), so that each instance is built without reading the JSON again; the nodes that need
// the general reader (instances, anything malformed) are marked for it (TemplateBuild.h).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/JsonView.h"
#include "templates/TemplateLibrary.h"

namespace ov {

struct FieldInfo;
struct TypeInfo;

struct Template::Program {
    struct FieldSpec {
        const std::string* key;
        const FieldInfo* field;  // null for "enabled"
        JsonView value;
    };
    struct ComponentSpec {
        const TypeInfo* type;
        std::vector<FieldSpec> fields;
    };
    struct NodeSpec {
        JsonView json;
        bool general = false;  // built by the general reader (an instance, or malformed)
        std::string objectName;
        JsonView active, tag, layer, transform;
        std::vector<ComponentSpec> components;
        std::vector<size_t> children;  // indices into nodes, in order
    };
    std::vector<NodeSpec> nodes;  // nodes[0] is the root

    /// Appends the node at JSON and its subtree; returns its index.
    size_t Compile(JsonView json, bool templateRoot, const std::string& file);
};

/// True when every key of the JSON object V is one of ALLOWED.
bool OnlyKeys(JsonView v, std::initializer_list<const char*> allowed);

}  // namespace ov
