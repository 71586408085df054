/*
 * Answers two questions about a live level object by looking its components up by type name: what
 * a field holds as text, and whether play moves it.
 */
#include "LethalShapes.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

namespace levels {

std::string FieldText(ov::GameObject* go, const char* type, const char* field) {
    if (!go) return {};
    ov::Component* c = go->GetComponentByTypeName(type);
    const ov::TypeInfo* info = ov::TypeRegistry::Instance().Find(type);
    if (!c || !info) return {};
    const ov::FieldInfo* f = info->FindField(field);
    return f ? f->write(*c) : std::string();
}

bool Moves(const ov::GameObject& o) {
    for (const ov::GameObject* p = &o; p; p = p->Parent()) {
        // The walk ends at the section before looking at its components, so whatever moves the
        // section itself does not count.
        if (p->name.rfind("Section", 0) == 0) return false;
        if (p->GetComponentByTypeName("SplineFollower") || p->GetComponentByTypeName("Animator")) return true;
    }
    return false;
}

}  // namespace levels
