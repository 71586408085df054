// The settings screen: the three switches show, store and restore their state across a relaunch
// and the vibration switch drives the haptics switch; the language drop-down lists the eleven
// languages under their stored names and switches every text of the menus at once.
#include <cmath>
#include <set>

#include "core/GameDefine.h"
#include "data/Prefs.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/UILayout.h"
#include "text/FontSet.h"
#include "text/TextLayout.h"
#include "screens/MenuFixture.h"
#include "screens/UISetting.h"

namespace ov::test {
namespace {

// Drives the settings screen with clicks and compares what it draws, what the services hold and
// what the preferences store. Switch tests read the drawing through SwitchOf and the real state
// through Muted, so a switch that only looks flipped is caught. Language tests pick an option in
// the drop-down or set the language directly, then check the texts of the open screens. Restart
// stands in for a relaunch, and the screens have to be opened again after it.
constexpr const char* kPanel = "UICanvas/UISetting/Panel/";

struct SwitchCase {
    const char* row;
    const char* what;
};
const SwitchCase kSwitches[] = {{"SoundRow", "sound effects"}, {"MusicRow", "music"}, {"VibrationRow", "vibration"}};

class UISettingTest : public MenuFixture {
protected:
    // The main menu is opened first and stays in the canvas, so a language change can be checked
    // on both screens.
    void OpenSettings() {
        Show("Prefabs/UI/UIMain");
        Show("Prefabs/UI/UISetting");
    }
    /// What a switch shows: knob position, backdrop, label text and colour.
    struct Shown {
        float knobX;
        std::string sprite, label;
        Color colour;
    };
    Shown SwitchOf(const std::string& row) {
        const std::string base = std::string(kPanel) + row;
        return {Find(base + "/Switch/Knob")->localPosition().x, Get<Image>(base + "/Switch")->sprite,
                Get<Text>(base + "/State")->text, Get<Text>(base + "/State")->color};
    }
    // Asks the owner of the state, not the screen. A row name other than the first two falls
    // through to vibration, where a setting never stored counts as not muted.
    bool Muted(const std::string& row) {
        if (row == "SoundRow") return audio_->SoundEffectsMuted();
        if (row == "MusicRow") return audio_->MusicMuted();
        return GameDefine::VibrateMuted().value_or(false);
    }
    void ExpectOn(const std::string& row, const char* what) {
        const Shown s = SwitchOf(row);
        EXPECT_FLOAT_EQ(s.knobX, 25) << what;
        EXPECT_EQ(s.sprite, "Sprites/UI/toggle_on") << what;
        EXPECT_EQ(s.label, "ON") << what;
        EXPECT_EQ(s.colour, (Color{1, 1, 1, 1})) << what;
    }
    void ExpectOff(const std::string& row, const char* what) {
        const Shown s = SwitchOf(row);
        EXPECT_FLOAT_EQ(s.knobX, -25) << what;
        EXPECT_EQ(s.sprite, "Sprites/UI/toggle_off") << what;
        EXPECT_EQ(s.label, "OFF") << what;
        EXPECT_EQ(s.colour, (Color{0.5f, 0.5f, 0.5f, 1})) << what;
    }
    Dropdown* LanguageDropDown() { return Get<Dropdown>(std::string(kPanel) + "LanguageDropDown"); }
    /// Opens the drop-down and chooses the option at INDEX, as a player would.
    void ChooseLanguage(int index) {
        Click(std::string(kPanel) + "LanguageDropDown");
        ASSERT_NE(LanguageDropDown()->ListRoot(), nullptr);
        // The item's name holds the index and the stored language name, so index 3 clicks "Item 3:
        // French"; the index must lie within LanguageArr.
        Click(LanguageDropDown()->ListRoot()->Path() + "/Item " + std::to_string(index) + ": " +
              std::string(GameDefine::LanguageArr[static_cast<size_t>(index)]));
    }
};

TEST_F(UISettingTest, AFreshInstallationShowsEverySwitchOn) {
    OpenSettings();
    for (const SwitchCase& c : kSwitches) ExpectOn(c.row, c.what);
    EXPECT_TRUE(haptics_->enabled);
    // Showing the default must not store it: the key stays absent until the first press.
    EXPECT_FALSE(engine_->prefs().HasKey("OV_VibrationKey"));
}

TEST_F(UISettingTest, ASwitchClickFlipsItsSettingAndShowsIt) {
    OpenSettings();
    for (const SwitchCase& c : kSwitches) {
        const std::string knob = std::string(kPanel) + c.row + "/Switch/Knob";
        // Click returns the path of the object that took the press, which shows that nothing lies
        // over the knob.
        EXPECT_EQ(Click(knob), knob) << "the knob takes the press";
        EXPECT_TRUE(Muted(c.row)) << c.what;
        ExpectOff(c.row, c.what);
        Click(knob);
        EXPECT_FALSE(Muted(c.row)) << c.what;
        ExpectOn(c.row, c.what);
    }
}

TEST_F(UISettingTest, TheFirstVibrationPressStoresOneAndSwitchesHapticsOff) {
    OpenSettings();
    Click(std::string(kPanel) + "VibrationRow/Switch/Knob");
    // The stored value means muted: 1 is off, 0 is on. The default of -1 tells a missing key from
    // a stored 0.
    EXPECT_EQ(engine_->prefs().GetInt("OV_VibrationKey", -1), 1);
    EXPECT_FALSE(haptics_->enabled);
    ExpectOff("VibrationRow", "vibration");
    haptics_->PlayPattern(HapticPattern::Success);
    EXPECT_TRUE(haptics_->Played().empty()) << "a switched-off facility plays nothing";
    Click(std::string(kPanel) + "VibrationRow/Switch/Knob");
    EXPECT_EQ(engine_->prefs().GetInt("OV_VibrationKey", -1), 0);
    EXPECT_TRUE(haptics_->enabled);
}

TEST_F(UISettingTest, EachSwitchKeepsItsStateAcrossARelaunch) {
    for (const SwitchCase& c : kSwitches) {
        // Each pass relies on the three switches being on, which the click and restart at the end
        // of the loop restore.
        OpenSettings();
        Click(std::string(kPanel) + c.row + "/Switch/Knob");
        Restart();
        EXPECT_TRUE(Muted(c.row)) << c.what << " is still muted after the relaunch";
        OpenSettings();
        ExpectOff(c.row, c.what);
        // The other two rows must still be on, so a switch that stored its state under another's
        // key would show here.
        for (const SwitchCase& other : kSwitches)
            if (std::string(other.row) != c.row) ExpectOn(other.row, other.what);
        if (std::string(c.row) == "VibrationRow") {
            EXPECT_FALSE(haptics_->enabled);
        }
        Click(std::string(kPanel) + c.row + "/Switch/Knob");  // back on for the next case
        Restart();
    }
}

TEST_F(UISettingTest, TheDropDownListsTheElevenLanguagesAndOpensOnTheCurrentOne) {
    struct Case {
        const char* current;
        int selected;
    } cases[] = {{"English", 2}, {"German", 4}, {"Arabic", 0}, {"Spanish", 10}};
    for (const Case& c : cases) {
        Restart();
        // The language is set before the screen opens, because the test is about the option the
        // drop-down opens on; German gives 4, its place in LanguageArr.
        ASSERT_TRUE(loc_->SetLanguage(c.current));
        OpenSettings();
        Dropdown* dd = LanguageDropDown();
        ASSERT_EQ(dd->options.size(), 11u);
        for (size_t i = 0; i < dd->options.size(); ++i) EXPECT_EQ(dd->options[i], GameDefine::LanguageArr[i]);
        EXPECT_EQ(dd->value, c.selected) << c.current;
        EXPECT_EQ(dd->captionText->text, c.current) << "the names stay as stored, untranslated";
        EXPECT_EQ(loc_->CurrentLanguage(), c.current);
    }
}

TEST_F(UISettingTest, ChoosingALanguageSwitchesEveryTextOfTheMenusAndLogsTheChoice) {
    struct Case {
        int index;
        const char* language;
    } cases[] = {{3, "French"}, {0, "Arabic"}, {6, "Japanese"}, {9, "Russian"}, {2, "English"}};
    OpenSettings();
    // Both screens are looked up once and kept through the five choices, so the texts must change
    // in place on the living objects.
    GameObject* home = Find("UICanvas/UIMain");
    GameObject* settings = Find("UICanvas/UISetting");
    std::set<std::string> seen;
    for (const Case& c : cases) {
        ChooseLanguage(c.index);
        EXPECT_EQ(loc_->CurrentLanguage(), c.language);
        EXPECT_NE(Log::TakeCaptured().find("OnLanguageDropDownChange: " + std::to_string(c.index)), std::string::npos);
        EXPECT_EQ(LanguageDropDown()->captionText->text, c.language);
        int localized = 0;
        for (GameObject* screen : {home, settings}) {
            for (Text* t : VisibleTexts(screen)) {
                const std::string& s = t->text;
                if (auto* l = t->gameObject().GetComponent<LocalizedText>()) {
                    // The expected text comes from the named language's table by key, so a label
                    // left in the former language fails.
                    EXPECT_EQ(s, loc_->RawText(c.language, l->key)) << l->key << " in " << c.language;
                    ++localized;
                    seen.insert(s);
                } else {
                    // Only the switch states and the language names are shown as stored.
                    EXPECT_TRUE(s == "ON" || s == "OFF" || s == c.language) << "unlocalized text \"" << s << "\"";
                }
            }
        }
        EXPECT_GE(localized, 7) << "title, three switch names, privacy, play and the language chip";
    }
    // Five languages by seven texts make 35, and the set drops equal strings; 33 leaves room for
    // two that coincide. Without a real switch it would stay near seven.
    EXPECT_GE(seen.size(), 5u * 7u - 2u) << "the texts really changed from language to language";
}

// The second column's labels read as one set: in every language they are drawn at one size, the
// largest at which each of them fits, instead of a long one shrinking alone.
TEST_F(UISettingTest, TheSecondColumnsLabelsShareOneSizeInEveryLanguage) {
    OpenSettings();
    FontSet fonts;
    for (const std::string& language : loc_->Languages()) {
        SCOPED_TRACE(language);
        loc_->SetLanguage(language);
        Frames(2);
        std::set<int> sizes;
        for (const char* row : {"GhostRow", "ToggleThrustRow", "ReducedMotionRow", "LargeTextRow", "HitboxesRow"}) {
            Text* label = Get<Text>(std::string(kPanel) + row + "/Label");
            UINodeState state;
            ASSERT_TRUE(UILayout::StateOf(label->gameObject(), state));
            const Rect box = state.geometry.local;
            // The labels are laid out again here with their own style at scale 1 in their own box,
            // rounded to whole units, to learn the size they come out at.
            const TextLayoutResult r =
                LayoutText(fonts, label->text, label->Style(1), int(std::lround(box.w)), int(std::lround(box.h)));
            EXPECT_TRUE(r.fits && !r.truncated) << row << " \"" << label->text << "\" is cut";
            sizes.insert(r.size);
        }
        // Five equal sizes leave one entry in the set; its first and last entries are the smallest
        // and largest, which the message reports.
        EXPECT_EQ(sizes.size(), 1u) << "sizes from " << *sizes.begin() << " to " << *sizes.rbegin();
    }
}

}  // namespace
}  // namespace ov::test
