// A localized label shows its phrase in the current language with tokens filled in, and follows
// language and token changes the moment they happen, without waiting for a frame.
#include "ui/LocalizedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/Engine.h"
#include "app/EngineSetup.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

// Each test gets its own engine, built with the Localization part and reading small phrase tables
// from a temporary directory. Tests change the language or a token through loc_ and read the
// result straight from the Text, with no frame run in between.
class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto tables = dir_.path() / "Localization" / "Play";
        std::filesystem::create_directories(tables);
        // Each stream is a temporary that closes at the end of its statement, so the tables are
        // complete on disk before the engine is built.
        std::ofstream(tables / "English.json") << R"({"Retry": "RETRY", "Offer": "Watch a video for {Count} shields"})";
        std::ofstream(tables / "French.json") << R"({"Retry": "RÉESSAYER", "Offer": "Regardez une vidéo pour {Count} boucliers"})";
        std::ofstream(tables / "Japanese.json") << R"({"Retry": "リトライ", "Offer": "シールド{Count}個"})";
        std::ofstream(tables / "_tokens.json") << R"({"Count": "3"})";
        engine_ =
            EngineSetup{.dataDir = dir_.path() / "data", .assetsDir = dir_.path(), .parts = {EnginePart::Localization}}
                .Build();
        loc_ = engine_->Find<Localization>();
        // Drops what was logged while the engine was being built, so a test that reads the log
        // finds its own messages.
        Log::TakeCaptured();
    }
    // The engine goes while the directory still exists. From here on loc_ dangles, as it points
    // into the engine.
    void TearDown() override { engine_.reset(); }

    /// A label object with a Text and then a LocalizedText showing KEY.
    Text* Label(const std::string& key, const std::string& name = "Label") {
        GameObject* o = engine_->scene().CreateObject(name);
        Text* text = o->AddComponent<Text>();
        // SetKey writes the phrase at once, so the returned Text can be compared without running a
        // frame.
        o->AddComponent<LocalizedText>()->SetKey(key);
        return text;
    }

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Localization* loc_ = nullptr;
};

TEST_F(LocalizedTextTest, ShowsThePhraseOfTheCurrentLanguageWithItsTokensFilledIn) {
    EXPECT_EQ(Label("Offer")->text, "Watch a video for 3 shields");
    loc_->SetLanguage("French");
    // This label is made after the switch, so it must start in French and not in the language the
    // engine began with.
    EXPECT_EQ(Label("Retry", "Second")->text, "RÉESSAYER");
}

TEST_F(LocalizedTextTest, FollowsLanguageAndTokenChangesAtOnce) {
    Text* offer = Label("Offer");
    Text* retry = Label("Retry", "Retry");
    ASSERT_TRUE(loc_->SetLanguage("French"));
    EXPECT_EQ(offer->text, "Regardez une vidéo pour 3 boucliers");
    EXPECT_EQ(retry->text, "RÉESSAYER");
    // The phrase keeps its {Count} placeholder behind the scenes: the label is filled in anew,
    // going from 3 to 5 in the French wording.
    ASSERT_TRUE(loc_->SetTokenValue("Count", "5"));
    EXPECT_EQ(offer->text, "Regardez une vidéo pour 5 boucliers");
}

TEST_F(LocalizedTextTest, SetKeySwitchesThePhraseShown) {
    GameObject* o = engine_->scene().CreateObject("Label");
    Text* text = o->AddComponent<Text>();
    auto* localized = o->AddComponent<LocalizedText>();
    localized->SetKey("Retry");
    EXPECT_EQ(text->text, "RETRY");
    localized->SetKey("Offer");
    EXPECT_EQ(text->text, "Watch a video for 3 shields");
    EXPECT_EQ(localized->key, "Offer");
}

TEST_F(LocalizedTextTest, GivesTheCjkFaceHintOfTheLanguageAndTakesOnlyItsOwnHintBack) {
    Text* label = Label("Retry");
    Text* pinned = engine_->scene().CreateObject("Pinned")->AddComponent<Text>();
    // The hint is in place before the LocalizedText is added, which is how the component can tell
    // it from one it gave itself.
    pinned->language = "Korean";
    pinned->gameObject().AddComponent<LocalizedText>()->SetKey("Retry");

    loc_->SetLanguage("Japanese");
    EXPECT_EQ(label->text, "リトライ");
    EXPECT_EQ(label->language, "Japanese");
    loc_->SetLanguage("English");
    EXPECT_EQ(label->language, "") << "the hint it gave goes with the language";
    EXPECT_EQ(pinned->language, "Korean") << "a hint written by the template's author stays";
}

TEST_F(LocalizedTextTest, ALabelDestroyedEarlierIsNotWrittenAgain) {
    Text* kept = Label("Retry", "Kept");
    GameObject* gone = engine_->scene().CreateObject("Gone");
    gone->AddComponent<Text>();
    gone->AddComponent<LocalizedText>()->SetKey("Retry");
    engine_->scene().Destroy(gone);
    // Destroy marks the object and the flush removes it, so its component is really gone when the
    // language changes.
    engine_->scene().FlushDestroyed();
    loc_->SetLanguage("French");  // under the sanitizers a dangling listener would be caught here
    EXPECT_EQ(kept->text, "RÉESSAYER");
}

TEST_F(LocalizedTextTest, AKeyWithoutATextBesideItIsReportedOnceAndShowsNothing) {
    GameObject* o = engine_->scene().CreateDetached("Orphan").release();
    auto* localized = o->AddComponent<LocalizedText>();
    // The key is written to the field while the object is still outside the scene, so the missing
    // Text is met when the object is attached, not in a SetKey call.
    localized->key = "Retry";
    engine_->scene().Attach(std::unique_ptr<GameObject>(o));
    const std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("LocalizedText on \"Orphan\" has no Text"), std::string::npos) << log;
    loc_->SetLanguage("French");
    // Reading the log above also emptied it, so a second report caused by the language switch
    // would show up here.
    EXPECT_EQ(Log::TakeCaptured(), "");
}

}  // namespace
}  // namespace ov::test
