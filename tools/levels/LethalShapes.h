#pragma once
// What the level tools read of a running level: a component's field as text, whether an object
// moves during play, and the outline of a collider in the world with distances to it.
#include <string>

#include "physics/Collider.h"

namespace ov {
class GameObject;
}

namespace levels {

/// FIELD of the component of TYPE on GO, written as the templates write it; empty when missing.
std::string FieldText(ov::GameObject* go, const char* type, const char* field);

/// True when O or an ancestor below its section is moved during play (a path or an animation).
bool Moves(const ov::GameObject& o);

/// The collider's outline in the world, as it stands now.
bool WorldGeometry(const ov::Collider& c, ov::ColliderGeometry& g);

float SegmentDistance(ov::Vec2 p, ov::Vec2 a, ov::Vec2 b);

/// Distance from P to an outline in the world; negative inside a polygon.
float DistanceTo(const ov::ColliderGeometry& g, ov::Vec2 p);

}  // namespace levels
