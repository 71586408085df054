// The login interface under China's rules, by clicks and typing as a player would: the real-name
// form checked by the ID number, the guest login, the account button's log-out, and the game
// manager's backdrop following the login and logout events.
#include <gtest/gtest.h>

#include <set>

#include "IdentityFixture.h"
#include "engine/Engine.h"
#include "text/Localization.h"
#include "services/ResidentId.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

constexpr const char* kForm = "UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel";
constexpr const char* kBackdrop = "UserAuthPrefab/Main Canvas/UseAuthBG";
constexpr const char* kAccount = "UserAuthPrefab/Main Canvas/Login Status/Account Button";

class IdentityLoginTest : public IdentityFixture {
protected:
    void SetUp() override {
        IdentityFixture::SetUp();
        Run("service clock 2026-12-25T15:00:00+08:00");
    }
    void TypeInto(const std::string& field, const std::string& text) {
        Click(std::string(kForm) + "/" + field);
        Run("type \"" + text + "\"");
    }
    void FillForm(const std::string& name, const std::string& id) {
        TypeInto("NameField", name);
        TypeInto("IdField", id);
        Click(std::string(kForm) + "/LoginBtn");
    }
    std::string ErrorShown() { return engine().scene().Find(std::string(kForm) + "/Error")->GetComponent<Text>()->text; }
    std::string Phrase(const char* key) { return Engine::Get().Find<Localization>()->GetText(key); }
    /// A valid number for someone born on BIRTH (YYYYMMDD).
    static std::string IdBornOn(const std::string& birth) {
        const std::string first17 = "110101" + birth + "123";
        return first17 + ResidentId::CheckCharacter(first17);
    }
};

TEST_F(IdentityLoginTest, NobodyLoggedInShowsTheFormOverTheHomeScreen) {
    EXPECT_TRUE(Exists(kForm));
    EXPECT_FALSE(Exists(std::string(kAccount) + "/Body"));
    // The backdrop takes the clicks meant for the home screen.
    const JsonDocument hit = Run("click UICanvas/UIMain/PlayBtn");
    EXPECT_EQ(hit.Root().Get("hit").AsString().rfind(kBackdrop, 0), 0u);
    EXPECT_FALSE(Exists("UICanvas/UILevelChoose"));
}

TEST_F(IdentityLoginTest, RealNameLoginByAgeFromTheIdNumber) {
    struct Row {
        std::string id;
        AccountKind kind;
        int ageCode;
    } rows[] = {
        {"11010519491231002X", AccountKind::Adult, 18},
        {"11010519491231002x", AccountKind::Adult, 18},
        {IdBornOn("20081225"), AccountKind::Adult, 18},   // eighteen today
        {IdBornOn("20081226"), AccountKind::Minor, 16},   // eighteen tomorrow
        {IdBornOn("20120615"), AccountKind::Minor, 8},
        {IdBornOn("20200101"), AccountKind::Minor, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        FillForm("张三", row.id);
        ASSERT_TRUE(service().IsLoggedIn());
        EXPECT_EQ(service().Kind(), row.kind);
        EXPECT_EQ(service().AgeCode(), row.ageCode);
        EXPECT_FALSE(Exists(kBackdrop));
        EXPECT_TRUE(Exists(std::string(kAccount) + "/Body"));
        const auto lines = LogLines();
        EXPECT_TRUE(HasRun(lines, {"gamemanager login"}));
        // Personal data stays out of the log and the store; the form forgets it.
        const std::string all = Joined(lines) + Run("prefs").Root().Dump();
        EXPECT_EQ(all.find(row.id.substr(0, 17)), std::string::npos);
        EXPECT_EQ(all.find("张三"), std::string::npos);
        EXPECT_TRUE(engine().scene().Find(std::string(kForm) + "/IdField")->GetComponent<InputField>()->text.empty());
        Run("service identity logout");
    }
}

TEST_F(IdentityLoginTest, ABadFormSaysWhyAndNobodyIsLoggedIn) {
    struct Row {
        const char* name;
        std::string id;
        const char* phrase;
    } rows[] = {
        {"张三", "110105194912310021", "AuthErrorCheck"},
        {"张三", "1101051949123", "AuthErrorLength"},
        {"张三", "990105194912310023", "AuthErrorRegion"},  // no province is 99
        {"张三", "110105194902300000", "AuthErrorDate"},
        {"张三", IdBornOn("20270101"), "AuthErrorFuture"},  // born after the clock's today
        {"张", "11010519491231002X", "AuthErrorName"},
        {"", "11010519491231002X", "AuthErrorName"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        FillForm(row.name, row.id);
        EXPECT_FALSE(service().IsLoggedIn());
        EXPECT_EQ(ErrorShown(), Phrase(row.phrase));
        EXPECT_TRUE(Exists(kForm));
        EXPECT_EQ(Joined(LogLines()).find(row.id.empty() ? "?" : row.id), std::string::npos);
        // Nor does the driver's dump of the form print what was typed.
        if (!row.id.empty()) {
            EXPECT_EQ(Run(std::string("dump \"") + kForm + "\"").Root().Dump().find(row.id), std::string::npos);
        }
        // Clear both fields for the next row.
        TypeInto("NameField", std::string(20, '\b'));
        TypeInto("IdField", std::string(20, '\b'));
    }
    // Each refusal says its own reason, in every language.
    Localization& loc = *Engine::Get().Find<Localization>();
    for (const std::string& language : loc.Languages()) {
        loc.SetLanguage(language);
        std::set<std::string> texts;
        for (const char* key : {"AuthErrorName", "AuthErrorLength", "AuthErrorFormat", "AuthErrorRegion",
                                "AuthErrorDate", "AuthErrorFuture", "AuthErrorCheck"}) {
            ASSERT_TRUE(loc.HasPhrase(key)) << language << " " << key;
            texts.insert(loc.GetText(key));
        }
        EXPECT_EQ(texts.size(), 7u) << language;
    }
}

TEST_F(IdentityLoginTest, EnterInTheIdFieldLogsIn) {
    TypeInto("NameField", "王五");
    TypeInto("IdField", "11010519491231002X\\n");
    EXPECT_TRUE(service().IsLoggedIn());
    EXPECT_EQ(service().Kind(), AccountKind::Adult);
}

TEST_F(IdentityLoginTest, TheIdFieldTakesDigitsAndXOnlyUpToEighteen) {
    TypeInto("IdField", "11a0105-1949 1231002x999");
    EXPECT_EQ(engine().scene().Find(std::string(kForm) + "/IdField")->GetComponent<InputField>()->text,
              "11010519491231002X");
    Run("type \"\\b\\b\"");
    EXPECT_EQ(engine().scene().Find(std::string(kForm) + "/IdField")->GetComponent<InputField>()->text,
              "1101051949123100");
    // The name field deletes whole characters, not bytes of them.
    TypeInto("NameField", "张三丰\\b");
    EXPECT_EQ(engine().scene().Find(std::string(kForm) + "/NameField")->GetComponent<InputField>()->text, "张三");
}

TEST_F(IdentityLoginTest, GuestLoginThenLogOutFromTheAccountButton) {
    Click(std::string(kForm) + "/GuestBtn");
    ASSERT_TRUE(service().IsLoggedIn());
    EXPECT_EQ(service().Kind(), AccountKind::Guest);
    EXPECT_FALSE(Exists(kBackdrop));
    EXPECT_EQ(engine().scene().Find(std::string(kAccount) + "/Body/Label")->GetComponent<Text>()->text,
              Phrase("AuthAccountGuest"));
    // The home screen takes clicks again.
    Click(std::string(kAccount) + "/Body");
    ASSERT_TRUE(Exists(std::string(kAccount) + "/Menu"));
    LogLines();
    Click(std::string(kAccount) + "/Menu/LogoutBtn");
    EXPECT_FALSE(service().IsLoggedIn());
    EXPECT_TRUE(Exists(kForm));
    EXPECT_FALSE(Exists(std::string(kAccount) + "/Body"));
    EXPECT_TRUE(HasRun(LogLines(), {"gamemanager logout"}));
}

TEST_F(IdentityLoginTest, TheLoginIsKeptAcrossLaunchesAndTheBackdropHidesAtOnce) {
    FillForm("李四", "440524188001010014");
    ASSERT_TRUE(service().IsLoggedIn());
    Relaunch();
    EXPECT_TRUE(service().IsLoggedIn());
    EXPECT_EQ(service().Kind(), AccountKind::Adult);
    EXPECT_FALSE(Exists(kBackdrop));
    // What the store keeps of the player is the birth date, not the number or the name.
    const std::string stored = Run("prefs").Root().Dump();
    EXPECT_EQ(stored.find("440524188001010014"), std::string::npos);
    EXPECT_EQ(stored.find("李四"), std::string::npos);
    EXPECT_NE(stored.find("1880-01-01"), std::string::npos);
}

TEST_F(IdentityLoginTest, TheAccountButtonHidesOnTheChapterAndSettingsScreens) {
    Click(std::string(kForm) + "/GuestBtn");
    Click("UICanvas/UIMain/SettingBtn");
    EXPECT_FALSE(Exists(kAccount));
    Click("UICanvas/UISetting/Panel/CloseBtn");
    EXPECT_TRUE(Exists(std::string(kAccount) + "/Body"));
    Click("UICanvas/UIMain/PlayBtn");
    EXPECT_FALSE(Exists(kAccount));
}

TEST_F(IdentityLoginTest, OutsidePiplTheHomeScreenNeverShowsTheLogin) {
    Gamemanager& gm = *Gamemanager::Instance();
    gm.SetPipl(false);
    Frames(2);
    EXPECT_FALSE(Exists("UserAuthPrefab"));
    EXPECT_FALSE(Exists("AntiAddictionApi"));
    // Home again after a level: the identity root stays off.
    Run("load 1");
    Frames(5);
    gm.ComeBackHome();
    Frames(2);
    EXPECT_TRUE(Exists("UICanvas/UIMain"));
    EXPECT_FALSE(Exists("UserAuthPrefab"));
}

}  // namespace
}  // namespace ov::test
