// A level whose template is missing or broken: the player lands on the working home screen and
// a toast says, in their language, that the level could not be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "ui/Text.h"
#include "screens/PopUpTips.h"
#include "screens/UIManager.h"

namespace ov::test {
namespace {

constexpr int kLevel = 2;

class LevelLoadFailureTest : public GameFixture {
protected:
    void SetUp() override {
        // A copy of the game's assets, so that each case can damage one level's template.
        std::filesystem::copy(ORVANTIS_SOURCE_ASSETS, copy_.path(), std::filesystem::copy_options::recursive);
        assetsDir_ = copy_.path();
    }

    std::filesystem::path LevelFile() const {
        return copy_.path() / "Prefabs" / "Level" / ("Level" + std::to_string(kLevel) + ".json");
    }
    void Overwrite(const std::string& text) const { std::ofstream(LevelFile(), std::ios::trunc) << text; }

    /// The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        GameObject* root = engine().scene().Find("PopUpTipsCanvas/PopUpTipsRoot");
        if (!root) return out;
        for (const auto& child : root->Children())
            if (auto* tips = child->GetComponent<PopUpTips>(); tips && tips->text) out.push_back(tips->text->text);
        return out;
    }

    /// The texts of the toasts the event journal heard of since the last call.
    std::vector<std::string> ToastEvents() {
        std::vector<std::string> out;
        JsonDocument doc = Run("events");
        const JsonView events = doc.Root().Get("events");
        for (size_t i = 0; i < events.Size(); ++i)
            if (events.At(i).Get("kind").AsString() == "toast") out.push_back(events.At(i).Get("text").AsString());
        return out;
    }

    void ExpectHomeWithToast(const std::string& text) {
        Frames(2);
        EXPECT_EQ(ToastEvents(), std::vector<std::string>{text}) << "a tester driving the game hears of it too";
        EXPECT_TRUE(Exists("UICanvas/UIMain")) << "the home screen is back";
        EXPECT_FALSE(Exists("UICanvas/UILevelMain"));
        EXPECT_FALSE(Exists("UICanvas/UIStart"));
        Gamemanager* gm = Gamemanager::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_FALSE(gm->levelGo);
        EXPECT_FALSE(gm->playerGo);
        EXPECT_FALSE(gm->gameStart);
        EXPECT_EQ(Toasts(), std::vector<std::string>{text});
        // The home screen still works: its play button opens the chapters.
        Click("UICanvas/UIMain/PlayBtn");
        Frames(2);
        EXPECT_TRUE(Exists("UICanvas/UILevelChoose"));
    }

    TempDir copy_;
};

TEST_F(LevelLoadFailureTest, AMissingOrBrokenTemplateLeavesTheHomeScreenAndAToast) {
    struct Case {
        const char* what;
        const char* text;  // nullptr removes the file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"name\": \"Level2\", \"children\": ["},
        {"an unknown component", "{\"name\": \"Level2\", \"components\": [{\"type\": \"NoSuchThing\"}]}"},
        {"no level controller", "{\"name\": \"Level2\", \"children\": [{\"name\": \"Section1\"}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            Overwrite(c.text);
        } else {
            std::filesystem::remove(LevelFile());
        }
        Launch();
        Run("load " + std::to_string(kLevel));
        ExpectHomeWithToast("This level could not be loaded.");
    }
}

TEST_F(LevelLoadFailureTest, TheToastSpeaksThePlayersLanguage) {
    std::filesystem::remove(LevelFile());
    const std::pair<const char*, const char*> cases[] = {
        {"DEU", "Level konnte nicht geladen werden."},
        {"JPN", "このレベルを読み込めませんでした。"},
        {"SAU", "تعذّر تحميل هذا المستوى."},
    };
    for (const auto& [region, text] : cases) {
        SCOPED_TRACE(region);
        Launch(std::string(region));
        Run("load " + std::to_string(kLevel));
        ExpectHomeWithToast(text);
    }
}

TEST_F(LevelLoadFailureTest, ATableWithoutThePhraseStillGetsAReadableToast) {
    std::filesystem::remove(LevelFile());
    // The German table as an older or damaged copy would have it: everything but this phrase.
    const std::filesystem::path table = copy_.path() / "Localization" / "Play" / "German.json";
    std::ifstream in(table);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = text.find(",\n  \"LevelLoadFailedTips\"");
    ASSERT_NE(at, std::string::npos);
    text = text.substr(0, at) + "\n}\n";
    std::ofstream(table, std::ios::trunc) << text;
    Launch(std::string("DEU"));
    Run("load " + std::to_string(kLevel));
    ExpectHomeWithToast("This level could not be loaded.");
}

TEST_F(LevelLoadFailureTest, NextAfterAFinishedLevelIntoABrokenOneAlsoSaysSo) {
    Overwrite("{ broken");
    Launch();
    Run("load " + std::to_string(kLevel - 1));
    Frames(2);
    Click("UICanvas/UIStart/StartBtn");
    ASSERT_TRUE(Gamemanager::Instance()->gameStart);
    // As if the door were reached: the level complete screen offers Next.
    Gamemanager::Instance()->LevelFinish();
    Frames(120);
    ASSERT_TRUE(Exists("UICanvas/UILevelFinish/Panel/NextBtn"));
    Click("UICanvas/UILevelFinish/Panel/NextBtn");
    ExpectHomeWithToast("This level could not be loaded.");
}

TEST_F(LevelLoadFailureTest, AGoodLevelShowsNoToast) {
    Launch();
    Run("load " + std::to_string(kLevel));
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIStart"));
    EXPECT_TRUE(Toasts().empty());
}

}  // namespace
}  // namespace ov::test
