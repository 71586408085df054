#pragma once
// What the level tools read of a running level: a component's field as text and whether an object
// moves during play (outlines and distances: core/ColliderShapes.h).
#include <string>

#include "core/ColliderShapes.h"

namespace ov {
class GameObject;
}

namespace levels {

/// FIELD of the component of TYPE on GO, written as the templates write it; empty when missing.
std::string FieldText(ov::GameObject* go, const char* type, const char* field);

/// True when O or an ancestor below its section is moved during play (a path or an animation).
bool Moves(const ov::GameObject& o);

}  // namespace levels
