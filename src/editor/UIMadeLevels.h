#pragma once
// "My levels": the levels a player made and stored, with their names, worlds and sections; a new
// level, or one of them opened in the editor or deleted. Reached from "Create" on the home screen.
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

class UIMadeLevels : public ov::Component {
    OV_COMPONENT(UIMadeLevels)
public:
    static constexpr int kRows = 6;
    /// The first level of the page shown (an index into the stored list).
    int first = 0;

    void OnBack();
    void OnNew();
    /// "Shared levels": the levels players published.
    void OnShared();
    void OnPrev();
    void OnNext();
    void Open(int row);
    void Delete(int row);

protected:
    void OnStart() override;

private:
    void Fill();
    std::vector<int> ids_;
};
