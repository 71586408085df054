#pragma once
// What end-of-frame lines are drawn with: a material of one pass, its colour. Lines have no depth
// and one pixel of width here, so the colour is all a pass can choose.
#include "base/Math.h"
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {

class LineDrawer;

class LineMaterial : public Component {
    OV_COMPONENT(LineMaterial)
public:
    Color color{1, 1, 1, 1};

    int PassCount() const { return 1; }
    /// Makes pass PASS the one the lines that follow are drawn with; false for a pass it lacks.
    bool SetPass(int pass, LineDrawer& lines) const;
};

}  // namespace ov
