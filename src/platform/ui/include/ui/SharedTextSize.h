#pragma once
// Labels that read as one set (the rows of a settings column) drawn at one size: the largest at
// which every one of them fits its box, so a long label does not shrink alone. Each label keeps
// its own best-fit range; the set's size caps them all. It follows text and language changes.
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {

class Text;

class SharedTextSize : public Component {
    OV_COMPONENT(SharedTextSize)
public:
    /// The labels of the set; each should use BestFit.
    std::vector<Handle<Text>> texts;
    /// The size they share now (canvas units), 0 before the first fit.
    int SharedSize() const { return shared_; }

protected:
    void OnUpdate() override;

private:
    std::vector<int> ownMax_;  // each label's own largest size, from before the first fit
    std::string fitted_;       // the texts and boxes the shared size was found for
    int shared_ = 0;
};

}  // namespace ov
