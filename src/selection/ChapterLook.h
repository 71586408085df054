#pragma once
// Dresses the level selection screen in the world of the chosen chapter: the well behind the
// level grid shows that world and open levels wear its colour. Entry c of each list belongs to
// chapter c + 1 of GameDefine's level table; a chapter without an entry keeps the template's look.
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/Image.h"

class ChooseLevelDetailPageView;

class ChapterLook : public ov::Component {
    OV_COMPONENT(ChapterLook)
public:
    /// The well's sprite per chapter.
    std::vector<std::string> wellSprites;
    /// The open level button's sprite per chapter (the page list's bgDefault).
    std::vector<std::string> levelButtonSprites;
    ov::Handle<ov::Image> well;
    ov::Handle<ChooseLevelDetailPageView> pageList;

    /// The chapter index (0 to 3) whose levels begin at BEGININDEX, or -1.
    static int ChapterOf(int beginIndex);
    /// Applies the look of the game manager's current chapter.
    void Apply();

protected:
    // Before the page list's start binds its first page, so no slot shows the wrong sprite.
    void OnCreate() override { Apply(); }
};
