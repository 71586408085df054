#pragma once
// What a component's header needs to be known by its registered type name. The registration of
// its fields (templates/TypeRegistry.h) belongs in its .cpp, so headers stay light.
#include "scene/Component.h"

/// Inside a component class: its registered type name.
#define OV_COMPONENT(Type) \
public:                    \
    const char* TypeName() const override { return #Type; }
