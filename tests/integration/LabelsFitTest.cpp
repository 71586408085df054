// Every phrase of every language table, laid out in the widget that shows it, at the reference
// resolution: none may be cut, and none may shrink under its widget's readable floor, two
// thirds of the size it was drawn for (and never under 16 px).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
#include "core/Gamemanager.h"
#include "screens/UIAntiAddictionTips.h"
#include "screens/UIManager.h"
#include "facades/AntiAddictionController.h"
#include "services/AntiAddictionRules.h"
#include "services/IdentityService.h"

namespace ov::test {
namespace {

constexpr int kFloorPixels = 16;

// With best fit the size drawn for is the upper bound, bestFitMaxSize, so shrinking is measured
// from there; other texts use fontSize. The two thirds are rounded up: 40 gives 26.67, so 27. A
// size of 20 gives 14, which the minimum lifts to 16; that minimum decides for every size below
// 24.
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
    // All the screens hang under the one canvas at the same time, so each language needs only one
    // pass over them. A name without a template ends the test here, before anything is measured.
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
    // A table added or dropped must change this number and the 11 in the minimum count below.
    ASSERT_EQ(languages.size(), 11u);
    for (const std::string& language : languages) {
        loc->SetLanguage(language);
        // The frame after the switch gives the labels their turn to take the new language's text
        // before it is read.
        Frames(1);
        for (GameObject* screen : shown) {
            std::vector<LocalizedText*> labels;
            screen->GetComponentsInChildren<LocalizedText>(labels, true);
            for (LocalizedText* label : labels) {
                Text* text = label->gameObject().GetComponent<Text>();
                UINodeState state;
                // Labels without a Text, with an empty one or without a layout state are skipped
                // and not counted in checked.
                if (!text || text->text.empty() || !UILayout::StateOf(text->gameObject(), state)) continue;
                const Rect box = state.geometry.local;
                TextStyle style = text->Style(1);
                // The text is laid out afresh in its widget's own box, with the sides rounded to
                // whole pixels: 199.6 becomes 200.
                const TextLayoutResult r =
                    LayoutText(fonts, text->text, style, int(std::lround(box.w)), int(std::lround(box.h)));
                ++checked;
                const int floor = FloorOf(*text);
                if (!r.fits || r.truncated || r.size < floor) {
                    std::ostringstream s;
                    s << language << " " << label->key << " in " << text->gameObject().Path() << " (" << box.w << "x"
                      << box.h << "): \"" << text->text << "\" " << (r.truncated || !r.fits ? "is cut" : "")
                      << " at " << r.size << " px, floor " << floor;
                    // Misfits are collected rather than asserted, so one run lists them for all
                    // languages.
                    problems.push_back(s.str());
                }
            }
        }
    }
    // Guards against an empty pass: if nearly every label were skipped, problems would be empty
    // too. More than 220 layouts means over 20 labels per language on average.
    EXPECT_GT(checked, 11 * 20);
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:" << all.str();
}

// The anti-addiction notice shows texts that come from the service and from the game (the
// real-name notice of a type 3 instruction without a message): each must fit the notice whole,
// at a readable size, and neither the title nor the button may cover the message.
TEST_F(LabelsFitTest, EveryAntiAddictionNoticeTextFitsTheNoticeInEveryLanguage) {
    Engine& engine = app().engine();
    Localization* loc = engine.Find<Localization>();
    IdentityService* service = engine.Find<IdentityService>();
    GameObject* api = engine.scene().Find("AntiAddictionApi");
    ASSERT_TRUE(loc && service && api);
    AntiAddictionController* controller = api->GetComponent<AntiAddictionController>();
    ASSERT_NE(controller, nullptr);
    FontSet fonts;
    std::vector<std::string> problems;
    auto check = [&](const std::string& language, const char* what, const std::string& path, int floor) {
        GameObject* o = engine.scene().Find(path);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        UINodeState state;
        if (!text || !UILayout::StateOf(*o, state)) {
            problems.push_back(language + " " + what + ": no " + path);
            return;
        }
        const Rect box = state.geometry.local;
        const TextLayoutResult r =
            LayoutText(fonts, text->text, text->Style(1), int(std::lround(box.w)), int(std::lround(box.h)));
        if (!r.fits || r.truncated || r.size < floor)
            problems.push_back(language + " " + what + " (" + path + "): \"" + text->text + "\" " +
                               (r.fits && !r.truncated ? "" : "is cut ") + "at " + std::to_string(r.size) + " px");
    };
    const std::string notice = "UICanvas/UIAntiAddictionTips/Panel/";
    for (const std::string& language : loc->Languages()) {
        loc->SetLanguage(language);
        // Every rule's instruction as the service words it, the countdowns at their longest.
        for (const char* rule : kAntiAddictionRules) {
            const std::string text = service->TextFor(rule, 5 * 60);
            controller->DealAntiAddiction(service->TitleFor(rule), text, "", 1, "t", rule);
            Frames(1);
            const std::string what = std::string(rule) + (text.empty() ? " (the default real-name notice)" : "");
            if (text.empty()) controller->DealAntiAddiction(service->TitleFor(rule), "", "", 3, "t", rule);
            Frames(1);
            check(language, what.c_str(), notice + "Title", 27);
            check(language, what.c_str(), notice + "Content", 19);
        }
    }
    // The message's box keeps clear of the title and the button.
    UINodeState title, content, button;
    ASSERT_TRUE(UILayout::StateOf(*engine.scene().Find(notice + "Title"), title));
    ASSERT_TRUE(UILayout::StateOf(*engine.scene().Find(notice + "Content"), content));
    ASSERT_TRUE(UILayout::StateOf(*engine.scene().Find(notice + "Button"), button));
    const Rect c = content.geometry.ScreenRect();
    for (const Rect& other : {title.geometry.ScreenRect(), button.geometry.ScreenRect()})
        EXPECT_TRUE(other.y + other.h <= c.y || c.y + c.h <= other.y) << "the message's box overlaps another";
    EXPECT_EQ(Gamemanager::Instance()->UIManagerComp->GetUIAntiAddictionTipsComp()->content->text,
              AntiAddictionController::RealNameNotice())
        << "the last one shown was the default real-name notice";
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " notice texts do not fit:" << all.str();
}

// The login form under China's rules: its own labels, and the message the form shows under the
// fields for each reason a login is refused, in every language; none leaves a character or two
// alone on its last line.
TEST_F(LabelsFitTest, TheLoginFormAndEveryRefusalFitInEveryLanguage) {
    Engine& engine = app().engine();
    Localization* loc = engine.Find<Localization>();
    ASSERT_NE(loc, nullptr);
    Run("service identity logout");
    Frames(2);
    const std::string form = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel";
    GameObject* panel = engine.scene().Find(form);
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    Text* error = engine.scene().Find(form + "/Error")->GetComponent<Text>();
    FontSet fonts;
    std::vector<std::string> problems;
    auto check = [&](const std::string& language, const std::string& what, Text& text) {
        UINodeState state;
        if (text.text.empty() || !UILayout::StateOf(text.gameObject(), state)) return;
        const Rect box = state.geometry.local;
        const TextLayoutResult r =
            LayoutText(fonts, text.text, text.Style(1), int(std::lround(box.w)), int(std::lround(box.h)));
        if (!r.fits || r.truncated || r.size < FloorOf(text))
            problems.push_back(language + " " + what + ": \"" + text.text + "\" at " + std::to_string(r.size) + " px");
        // A wrapped text does not leave a character or two alone on its last line ("证。").
        if (r.lines.size() > 1) {
            size_t glyphs = 0;
            for (char32_t c : r.lines.back().shaped.text) glyphs += c != U' ';
            if (glyphs < 3)
                problems.push_back(language + " " + what + ": \"" + text.text + "\" ends on a line of its own");
        }
    };
    for (const std::string& language : loc->Languages()) {
        loc->SetLanguage(language);
        Frames(1);
        std::vector<LocalizedText*> labels;
        panel->GetComponentsInChildren<LocalizedText>(labels, true);
        for (LocalizedText* label : labels)
            if (Text* t = label->gameObject().GetComponent<Text>()) check(language, label->key, *t);
        for (const char* key : {"AuthErrorName", "AuthErrorLength", "AuthErrorFormat", "AuthErrorRegion",
                                "AuthErrorDate", "AuthErrorFuture", "AuthErrorCheck"}) {
            error->text = loc->GetText(key);
            check(language, key, *error);
        }
    }
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size()
                                  << " texts of the login form do not fit or leave a line nearly empty:" << all.str();
}

// The editor's refusals are worded with values (a piece, numbers, a setting): each phrase, at
// its longest values, fits the box that shows it in every language: beside the piece, on the
// publish bar after "Not published:", on the sharing panel.
TEST_F(LabelsFitTest, EveryEditorRefusalFitsWhereItIsShownInEveryLanguage) {
    Engine& engine = app().engine();
    Localization* loc = engine.Find<Localization>();
    ASSERT_NE(loc, nullptr);
    Run("frames 10");
    Run("click UICanvas/UIMain/CreateBtn");
    Run("frames 2");
    Run("click UICanvas/UIMadeLevels/New");
    Run("frames 3");
    Run("click UICanvas/UIEditor/Palette/Share");
    Frames(1);
    const std::string editor = "UICanvas/UIEditor/";
    for (const char* box : {"Problem", "Publishing"})
        if (GameObject* o = engine.scene().Find(editor + box)) o->SetActive(true);
    Frames(1);
    Text* note = engine.scene().Find(editor + "Problem/Label")->GetComponent<Text>();
    Text* bar = engine.scene().Find(editor + "Publishing/Label")->GetComponent<Text>();
    Text* share = engine.scene().Find(editor + "Share/Panel/Message")->GetComponent<Text>();
    ASSERT_TRUE(note && bar && share);
    FontSet fonts;
    std::vector<std::string> problems;
    auto check = [&](const std::string& language, const std::string& key, Text& text, const std::string& shown) {
        UINodeState state;
        ASSERT_TRUE(UILayout::StateOf(text.gameObject(), state)) << text.gameObject().Path();
        const Rect box = state.geometry.local;
        const TextLayoutResult r =
            LayoutText(fonts, shown, text.Style(1), int(std::lround(box.w)), int(std::lround(box.h)));
        // Whole, at the least size the box allows (a long one shrinks under the other labels' floor).
        if (!r.fits || r.truncated || r.size < text.bestFitMinSize)
            problems.push_back(language + " " + key + " in " + text.gameObject().Path() + ": \"" + shown + "\" at " +
                               std::to_string(r.size) + " px");
    };
    auto longest = [&](const std::string& language, const std::string& prefix) {
        std::string best;
        for (const std::string& key : loc->Keys(language))
            if (key.rfind(prefix, 0) == 0 && loc->RawText(language, key).size() > best.size())
                best = loc->RawText(language, key);
        return best;
    };
    auto fill = [](std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [name, value] : values)
            for (size_t at = text.find("{" + name + "}"); at != std::string::npos; at = text.find("{" + name + "}"))
                text.replace(at, name.size() + 2, value);
        return text;
    };
    for (const std::string& language : loc->Languages()) {
        const std::vector<std::pair<std::string, std::string>> values = {
            {"piece", longest(language, "EditorPiece")},
            {"against", longest(language, "EditorPiece")},
            {"setting", longest(language, "EditorSetting_")},
            {"section", "10"},
            {"count", "40"},
            {"min", "-2.33"},
            {"max", "23"},
            {"x", "-10.9"},
            {"open", "0.2"},
            {"need", "2.4"},
            {"seconds", "0.7"},
            {"error", "No space left on device"}};
        const std::string ofPiece = loc->RawText(language, "EditorProblemOfPiece");
        const std::string notPublished = loc->RawText(language, "EditorNotPublished");
        for (const std::string& key : loc->Keys(language)) {
            const std::string phrase = fill(loc->RawText(language, key), values);
            if (key.rfind("EditorProblem", 0) == 0 && key != "EditorProblemOfPiece") {
                // Beside its piece, or on the bar; a piece's problem (in English begun in lower
                // case, "it stands ...") follows the piece's name.
                const bool ofAPiece = std::islower(static_cast<unsigned char>(loc->RawText("English", key)[0]));
                const std::string told =
                    ofAPiece ? fill(ofPiece, {{"piece", values[0].second}, {"problem", phrase}}) : phrase;
                check(language, key, *note, told);
                check(language, key, *bar, notPublished + " " + told);
            } else if (key.rfind("EditorCode", 0) == 0 || key.rfind("EditorFile", 0) == 0) {
                const std::string inside = fill(ofPiece, {{"piece", values[0].second},
                                                          {"problem", loc->RawText(language, "EditorProblemOutside")}});
                check(language, key, *share, fill(phrase, {{"problem", inside}}));
            }
        }
    }
    std::ostringstream all;
    for (const std::string& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " refusals do not fit:" << all.str();
}

}  // namespace
}  // namespace ov::test
