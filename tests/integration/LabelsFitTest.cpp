// Every phrase of every language table, laid out in the widget that shows it, at the reference
// resolution: none may be cut, and none may shrink under its widget's readable floor, two
// thirds of the size it was drawn for (and never under 16 px).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "text/FontSet.h"
#include "text/Localization.h"
#include "text/TextLayout.h"
#include "ui/LocalizedText.h"
#include "ui/Text.h"
#include "ui/UILayout.h"

namespace ov::test {
namespace {

constexpr int kFloorPixels = 16;

int FloorOf(const Text& t) {
    const int drawn = t.overflow == TextOverflow::BestFit ? t.bestFitMaxSize : t.fontSize;
    return std::max(kFloorPixels, static_cast<int>(std::ceil(2.0 * drawn / 3.0)));
}

class LabelsFitTest : public GameFixture {};

TEST_F(LabelsFitTest, EveryPhraseFitsItsWidgetAtAReadableSizeInEveryLanguage) {
    Engine& engine = app().engine();
    Localization* loc = engine.Find<Localization>();
    ASSERT_NE(loc, nullptr);
    // The longest values the tokens take in play.
    for (const auto& [token, value] : {std::pair<const char*, const char*>{"GameOverAdCount", "3"},
                                       {"GameOverAgainCount", "30"},
                                       {"GameOverPercent", "99"},
                                       {"GameOverAttempt", "999"}})
        loc->SetTokenValue(token, value);
    GameObject* canvas = engine.scene().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    const char* screens[] = {"UIMain",        "UIStart",          "UISetting",           "UILevelPause",
                             "UIGameOver",    "UILevelFinish",    "UILevelChoose",       "UILevelChooseDetail",
                             "UILevelMain",   "UINetError",       "UIAntiAddictionTips", "PopUpTips"};
    std::vector<GameObject*> shown;
    for (const char* name : screens) {
        GameObject* o = engine.templates().Instantiate(std::string("Prefabs/UI/") + name, engine.scene(), canvas);
        ASSERT_NE(o, nullptr) << name;
        shown.push_back(o);
    }
    Frames(2);
    FontSet fonts;
    std::vector<std::string> problems;
    int checked = 0;
    const std::vector<std::string> languages = loc->Languages();
    ASSERT_EQ(languages.size(), 11u);
    for (const std::string& language : languages) {
        loc->SetLanguage(language);
        Frames(1);
        for (GameObject* screen : shown) {
            std::vector<LocalizedText*> labels;
            screen->GetComponentsInChildren<LocalizedText>(labels, true);
            for (LocalizedText* label : labels) {
                Text* text = label->gameObject().GetComponent<Text>();
                UINodeState state;
                if (!text || text->text.empty() || !UILayout::StateOf(text->gameObject(), state)) continue;
                const Rect box = state.geometry.local;
                TextStyle style = text->Style(1);
                const TextLayoutResult r =
                    LayoutText(fonts, text->text, style, int(std::lround(box.w)), int(std::lround(box.h)));
                ++checked;
                const int floor = FloorOf(*text);
                if (!r.fits || r.truncated || r.size < floor) {
                    std::ostringstream s;
                    s << language << " " << label->key << " in " << text->gameObject().Path() << " (" << box.w << "x"
                      << box.h << "): \"" << text->text << "\" " << (r.truncated || !r.fits ? "is cut" : "")
                      << " at " << r.size << " px, floor " << floor;
                    problems.push_back(s.str());
                }
            }
        }
    }
    EXPECT_GT(checked, 11 * 20);
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:" << all.str();
}

}  // namespace
}  // namespace ov::test
