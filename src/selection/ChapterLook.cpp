/*
 * Picks the sprites that match the chapter stored in the game manager. Apply turns the manager's
 * beginIndex into a chapter index through ChapterOf, then uses that index for both sprite lists.
 * The well image is changed directly, while the open level sprite is handed to the page list,
 * which uses it when it fills its pages.
 */
#include "selection/ChapterLook.h"

#include <cstddef>

#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "selection/ChooseLevelDetailPageView.h"
#include "templates/TypeRegistry.h"

// Matches only the exact first level of a chapter: with chapters beginning at 1 and 31, 31 gives 1
// but 32 gives -1.
int ChapterLook::ChapterOf(int beginIndex) {
    for (std::size_t c = 0; c < GameDefine::LevelNumberBeginArr.size(); ++c)
        if (GameDefine::LevelNumberBeginArr[c] == beginIndex) return static_cast<int>(c);
    return -1;
}

void ChapterLook::Apply() {
    const Gamemanager* gm = Gamemanager::Instance();
    const int c = gm ? ChapterOf(gm->beginIndex) : -1;
    if (c < 0) return;
    const auto index = static_cast<std::size_t>(c);
    // The two sprites are independent: a missing target, a short list or an empty entry leaves
    // that one as it was and does not stop the other.
    if (ov::Image* image = well.Get(); image && index < wellSprites.size() && !wellSprites[index].empty())
        image->sprite = wellSprites[index];
    // The list reads bgDefault each time it fills a page, so a page filled earlier keeps its old
    // sprite until it is filled again.
    if (ChooseLevelDetailPageView* list = pageList.Get();
        list && index < levelButtonSprites.size() && !levelButtonSprites[index].empty())
        list->bgDefault = levelButtonSprites[index];
}

OV_REGISTER_COMPONENT(ChapterLook, [](ov::TypeBuilder<ChapterLook>& t) {
    t.Field("wellSprites", &ChapterLook::wellSprites)
        .Field("levelButtonSprites", &ChapterLook::levelButtonSprites)
        .Field("well", &ChapterLook::well)
        .Field("pageList", &ChapterLook::pageList);
});
