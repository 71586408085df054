// Every menu template builds, every reference its components declare finds its object, every
// phrase it shows exists in the eleven languages, and its buttons are bound to something.
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "ui/Button.h"
#include "screens/MenuFixture.h"
#include "screens/PopUpTips.h"
#include "screens/UIAntiAddictionTips.h"
#include "screens/UIMain.h"
#include "screens/UISetting.h"
#include "selection/ChooseLevelDetailPageView.h"
#include "selection/ChooseLevelPageView.h"
#include "selection/LevelChooseDetailSceneEntry.h"
#include "selection/LevelChooseSceneEntry.h"
#include "selection/UILevelChoose.h"
#include "selection/UILevelChooseDetail.h"

namespace ov::test {
namespace {

// Menu templates are instantiated under the canvas and inspected as built, with no frame run in
// between. Three of the tests sweep this list, so a new template is covered by them once it is
// added here. The other two name their templates directly, because they check fields and child
// paths particular to each one. Most checks are expectations that carry the template's path in
// their message, so one run can report several broken templates.
const char* const kTemplates[] = {"Prefabs/UI/UIMain",          "Prefabs/UI/UISetting",
                                  "Prefabs/UI/UILevelChoose",   "Prefabs/UI/UILevelChooseDetail",
                                  "Prefabs/UI/Items/ChapterPage", "Prefabs/UI/Items/LevelPage",
                                  "Prefabs/UI/PopUpTips",       "Prefabs/UI/UINetError",
                                  "Prefabs/UI/UIAntiAddictionTips"};

class MenuTemplatesTest : public MenuFixture {
protected:
    // Unlike Show in the base fixture, this runs no frame, so callers see the object as the
    // template made it. A failed build is reported but still returns null, which is why the
    // sweeping tests assert on the result before using it. Instances stay on the canvas until the
    // test ends.
    GameObject* Build(const char* path) {
        GameObject* o = engine_->templates().Instantiate(path, scene(), Find("UICanvas"));
        EXPECT_NE(o, nullptr) << path << ": " << Log::TakeCaptured();
        return o;
    }
};

TEST_F(MenuTemplatesTest, EveryTemplateBuildsWithoutComplaint) {
    // Check answers with its complaints as text, so an empty string means the template is sound
    // and any other value appears in the failure.
    for (const char* path : kTemplates) EXPECT_EQ(engine_->templates().Check(path, scene()), "") << path;
}

TEST_F(MenuTemplatesTest, EveryPhraseShownExistsInEveryLanguage) {
    for (const char* path : kTemplates) {
        GameObject* root = Build(path);
        ASSERT_NE(root, nullptr);
        std::vector<LocalizedText*> labels;
        // Passing true takes in labels on inactive objects as well, since a hidden panel's phrases
        // will be needed once it is shown.
        root->GetComponentsInChildren<LocalizedText>(labels, true);
        for (LocalizedText* label : labels)
            for (std::string_view language : GameDefine::LanguageArr)
                EXPECT_FALSE(loc_->RawText(language, label->key).empty())
                    << path << ": \"" << label->key << "\" in " << language;
    }
}

// A reference counts as bound when it converts to true, meaning that the name or path declared for
// it led to a real object or component. Sprites are held as resource paths instead, so those are
// compared as exact strings and must be changed here when an asset is renamed.
TEST_F(MenuTemplatesTest, EveryScreenReferenceIsBound) {
    auto* home = Build("Prefabs/UI/UIMain")->GetComponent<UIMain>();
    EXPECT_TRUE(home->PlayBtn && home->lblLanguage);
    auto* setting = Build("Prefabs/UI/UISetting")->GetComponent<UISetting>();
    EXPECT_TRUE(setting->bgmBtn && setting->sfxBtn && setting->vibrationBtn && setting->bgmImg && setting->sfxImg &&
                setting->vibrationImg && setting->bgmLabel && setting->sfxLabel && setting->vibrationLabel &&
                setting->languageDropDown && setting->languageDropDown->captionText);
    EXPECT_EQ(setting->onSP, "Sprites/UI/toggle_on");
    EXPECT_EQ(setting->offSP, "Sprites/UI/toggle_off");
    GameObject* choose = Build("Prefabs/UI/UILevelChoose");
    EXPECT_TRUE(choose->GetComponent<UILevelChoose>()->goHomeBtn);
    // The page view sits on a child and not on the screen's root, so its path is part of what is
    // checked; in the detail screen it lies one level deeper, under Panel.
    auto* chapters = choose->FindPath("PageList")->GetComponent<ChooseLevelPageView>();
    EXPECT_TRUE(chapters->content && chapters->leftArrBtn && chapters->rightArrBtn);
    auto* chapterEntry = choose->FindPath("Entry")->GetComponent<LevelChooseSceneEntry>();
    // Being bound is not enough here: the entry must point at this same page view, so the handles
    // are compared.
    EXPECT_TRUE(chapterEntry->uiLevelChooseComp &&
                chapterEntry->chooseLevelPageView == Handle<ChooseLevelPageView>(chapters));
    GameObject* detail = Build("Prefabs/UI/UILevelChooseDetail");
    EXPECT_TRUE(detail->GetComponent<UILevelChooseDetail>()->closeBtn);
    auto* levels = detail->FindPath("Panel/PageList")->GetComponent<ChooseLevelDetailPageView>();
    EXPECT_TRUE(levels->content && levels->leftArrBtn && levels->rightArrBtn);
    EXPECT_EQ(levels->bgDefault, "Sprites/UI/level_button");
    EXPECT_EQ(levels->bgLock, "Sprites/UI/level_button_locked");
    auto* levelEntry = detail->FindPath("Entry")->GetComponent<LevelChooseDetailSceneEntry>();
    EXPECT_TRUE(levelEntry->uiLevelChooseDetailComp &&
                levelEntry->chooseLevelDetailPageView == Handle<ChooseLevelDetailPageView>(levels));
    auto* toast = Build("Prefabs/UI/PopUpTips")->GetComponent<PopUpTips>();
    EXPECT_TRUE(toast->text && toast->canvasGroup);
    auto* tips = Build("Prefabs/UI/UIAntiAddictionTips")->GetComponent<UIAntiAddictionTips>();
    EXPECT_TRUE(tips->title && tips->content);
}

// Each page is checked slot by slot, with the parts listed relative to the slot. A part begins
// with a slash so that it can be appended directly: slot 3 of the level page and "/Image/lvTxt"
// give "Root/Item3/Image/lvTxt".
TEST_F(MenuTemplatesTest, EveryPageSlotHasEveryWidgetItsHolderLooksFor) {
    struct Case {
        const char* page;
        int slots;
        std::vector<std::string> parts;
    } cases[] = {
        {"Prefabs/UI/Items/ChapterPage", 6,
         {"/Image", "/Image/TextTitleOutline", "/Image/TextTitleOutline/TextTitle", "/ObjLock", "/Content"}},
        {"Prefabs/UI/Items/LevelPage", 15,
         {"/Image", "/Image/lvTxt", "/ObjLock", "/ObjStar", "/ObjStar/Star1", "/ObjStar/Star2", "/ObjStar/Star3"}},
    };
    for (const Case& c : cases) {
        GameObject* page = Build(c.page);
        // Slots are numbered from 1, so the chapter page runs from Item1 to Item6 and the level
        // page from Item1 to Item15.
        for (int n = 1; n <= c.slots; ++n) {
            const std::string item = "Root/Item" + std::to_string(n);
            EXPECT_NE(page->FindPath(item), nullptr) << c.page << " " << item;
            for (const std::string& part : c.parts)
                EXPECT_NE(page->FindPath(item + part), nullptr) << c.page << " " << item + part;
            // The button belongs to the slot's Image child, not to the slot itself, which is why
            // "Image" is among the names exempted in the next test.
            EXPECT_NE(page->FindPath(item + "/Image")->GetComponent<Button>(), nullptr) << c.page << " " << item;
        }
    }
}

TEST_F(MenuTemplatesTest, ButtonsThatCodeDoesNotWireAreBoundInTheTemplate) {
    // The play button, the arrows and the slots get their listeners from code; every other button
    // must call something by itself.
    const std::vector<std::string> wiredInCode = {"PlayBtn", "LeftArrow", "RightArrow", "Image"};
    for (const char* path : kTemplates) {
        GameObject* root = Build(path);
        std::vector<Button*> buttons;
        root->GetComponentsInChildren<Button>(buttons, true);
        for (Button* b : buttons) {
            const std::string& name = b->gameObject().name;
            if (std::find(wiredInCode.begin(), wiredInCode.end(), name) != wiredInCode.end()) continue;
            // Only calls stored with the template count here; a listener added by code would not
            // satisfy this.
            EXPECT_FALSE(b->onClick.persistentCalls.empty()) << path << ": " << b->gameObject().Path();
        }
    }
}

}  // namespace
}  // namespace ov::test
