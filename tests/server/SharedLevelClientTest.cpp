// The game publishing, listing and playing shared levels against the real service, through the
// driver as a player's screens do: a level published offline waits in prefs.db and is published
// once the service answers; the listing shows it with its plays and best time; downloaded, it
// plays as a made level and its run is verified and counted.
#include "BoardFixture.h"
#include "app/Application.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "core/LeaderboardManager.h"
#include "core/OVUtility.h"
#include "data/Prefs.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "ui/Text.h"

namespace board::test {
namespace {

class SharedLevelClientTest : public BoardFixture {
protected:
    void Launch(int port) {
        game_.reset();
        ov::AppOptions options;
        options.headless = true;
        options.dataDir = dir_.path() / "game";
        options.assetsDir = ORVANTIS_SOURCE_ASSETS;
        options.region = "USA";
        if (port > 0) options.leaderboardUrl = "http://127.0.0.1:" + std::to_string(port);
        game_ = std::make_unique<ov::Application>(options);
        game_->Start();
    }
    ov::Prefs& prefs() { return game_->engine().prefs(); }
    SharedLevels& shared() { return Gamemanager::Instance()->LeaderboardManagerComp.Get()->Shared(); }
    ov::JsonDocument Run(const std::string& line) { return ov::JsonDocument::Parse(game_->driver().Execute(line)); }
    std::string Refusal(const std::string& line) {
        const ov::JsonDocument reply = Run(line);
        return reply.Root().Get("ok").AsBool() ? std::string() : reply.Root().Get("error").AsString();
    }
    /// The lines of FILE from FIRST on (a 1-based line number; 1 from its start).
    void Play(const fs::path& file, int first = 1) {
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (++n >= first && line != "quit") Run(line);
    }
    /// The fixture's level built and flown to its door by its creator, who takes part.
    void MakeAndFly() {
        LeaderboardManager::SetTakingPart(true);
        ASSERT_FALSE(LeaderboardManager::SetName("Ada"));
        Play(kRepo / "tests/server/fixtures/made-level.drive");
        ASSERT_EQ(Gamemanager::Instance()->lastRunPercent, 100) << "the creator's flight reaches the door";
    }
    /// The creator's flight again, from the tap on: the fixture's lines after its "editor fly".
    void FlyAgain() {
        std::ifstream in(kRepo / "tests/server/fixtures/made-level.drive");
        int n = 0, after = 0;
        for (std::string line; std::getline(in, line);)
            if (++n && line == "editor fly") after = n + 1;
        Play(kRepo / "tests/server/fixtures/made-level.drive", after);
    }
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            if (done()) return true;
            game_->driver().AdvanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    std::string TextOf(const std::string& path) {
        ov::GameObject* o = game_->engine().scene().Find(path);
        ov::Text* t = o ? o->GetComponent<ov::Text>() : nullptr;
        return t ? t->text : std::string();
    }
    /// "Create" on the home screen, then "Shared levels" on "My levels".
    void OpenSharedLevels() {
        // The start-up checks run under the loading overlay first.
        ASSERT_TRUE(FramesUntil(
            [&] { return Exists("UICanvas/UIMain/CreateBtn") && !Exists("LoadingCanvas/LoadingMiddle/UILoading"); },
            10));
        Run("frames 10");
        const ov::JsonDocument create = Run("click UICanvas/UIMain/CreateBtn");
        EXPECT_EQ(create.Root().Get("hit").AsString().rfind("UICanvas/UIMain/CreateBtn", 0), 0u)
            << create.Root().Dump();
        Run("frames 2");
        const ov::JsonDocument hit = Run("click UICanvas/UIMadeLevels/Shared");
        EXPECT_EQ(hit.Root().Get("hit").AsString().rfind("UICanvas/UIMadeLevels/Shared", 0), 0u) << hit.Root().Dump();
        Run("frames 2");
    }
    bool Exists(const std::string& path) {
        ov::GameObject* o = game_->engine().scene().Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::unique_ptr<ov::Application> game_;
};

TEST_F(SharedLevelClientTest, ALevelPublishedOfflineIsPublishedLaterListedAndPlayedByItsBoard) {
    StartService(0);
    const int port = port_;
    service_.Stop(SIGTERM);
    port_ = 0;
    Launch(port);
    MakeAndFly();
    ASSERT_EQ(Refusal("shared publish"), "");
    EXPECT_TRUE(FramesUntil([&] { return shared().PublishVerdict() == "SharedPublishWaiting"; }, 5))
        << shared().PublishVerdict();
    EXPECT_EQ(SharedLevels::QueuedPublications().size(), 1u);
    game_.reset();  // closed with the level still waiting to be published

    StartService(1, {"--port", std::to_string(port)});
    Launch(port);
    ASSERT_EQ(SharedLevels::QueuedPublications().size(), 1u) << "the request survived the restart";
    ASSERT_TRUE(FramesUntil([&] { return shared().PublishVerdict() == "SharedPublished"; }, 20))
        << shared().PublishVerdict() << " " << shared().PublishDetail();
    EXPECT_TRUE(SharedLevels::QueuedPublications().empty());
    const long long id = shared().PublishedId();
    ASSERT_GT(id, 0);

    // The list screen, from "My levels": the level with its one play (the creator's) and time.
    OpenSharedLevels();
    ASSERT_TRUE(
        FramesUntil([&] { return shared().CurrentListing().state == SharedLevels::Listing::State::Ready; }, 10));
    Run("frames 2");
    EXPECT_NE(TextOf("UICanvas/UISharedLevels/Row0/Label").find("Spike Walk"), std::string::npos)
        << TextOf("UICanvas/UISharedLevels/Row0/Label");
    const int ticks = static_cast<int>(Count("SELECT best_ticks FROM made_levels"));
    EXPECT_NE(TextOf("UICanvas/UISharedLevels/Row0/Figures").find("1"), std::string::npos);
    EXPECT_NE(TextOf("UICanvas/UISharedLevels/Row0/Figures").find(OVUtility::FormatTime(ticks)), std::string::npos)
        << TextOf("UICanvas/UISharedLevels/Row0/Figures");

    // Played from the list: downloaded, flown as a made level under the service's number, and
    // its run verified on that level's board.
    Run("click UICanvas/UISharedLevels/Row0/Play");
    const int number = static_cast<int>(GameDefine::SharedLevelBase + id);
    ASSERT_TRUE(FramesUntil(
        [&] { return Gamemanager::Instance()->currentLevel == number && Gamemanager::Instance()->levelGo; }, 10));
    FlyAgain();
    ASSERT_EQ(Gamemanager::Instance()->lastRunPercent, 100);
    EXPECT_TRUE(FramesUntil([&] { return Count("SELECT plays FROM made_levels") == 2; }, 20));
    EXPECT_TRUE(Exists("UICanvas/UILevelFinish/Board")) << "a published level's board beside the panel";
    EXPECT_EQ(Count("SELECT count(*) FROM runs WHERE level = " + std::to_string(number)), 2);
    EXPECT_EQ(SharedLevels::Kept(id).rfind("ORV1-", 0), 0u) << "kept for flying again offline";
    // Home from the level complete screen leads back to the list, whose next Home is the home screen.
    Run("frames 60");
    Run("click UICanvas/UILevelFinish/Panel/HomeBtn");
    ASSERT_TRUE(FramesUntil([&] { return Exists("UICanvas/UISharedLevels/Row0"); }, 5));
    Run("click UICanvas/UISharedLevels/Back");
    Run("frames 2");
    Run("click UICanvas/UIMadeLevels/Back");
    Run("frames 2");
    EXPECT_TRUE(Exists("UICanvas/UIMain/CreateBtn"));

    // Offline the next day: the list offers the level kept from the download, it plays from
    // that copy, and its run waits on the device for the service.
    service_.Stop(SIGTERM);
    Launch(port);
    OpenSharedLevels();
    ASSERT_TRUE(
        FramesUntil([&] { return shared().CurrentListing().state == SharedLevels::Listing::State::Offline; }, 10));
    Run("frames 2");
    EXPECT_NE(TextOf("UICanvas/UISharedLevels/Row0/Label").find("Spike Walk"), std::string::npos);
    Run("click UICanvas/UISharedLevels/Row0/Play");
    ASSERT_TRUE(FramesUntil(
        [&] { return Gamemanager::Instance()->currentLevel == number && Gamemanager::Instance()->levelGo; }, 5));
    FlyAgain();
    ASSERT_EQ(Gamemanager::Instance()->lastRunPercent, 100);
    EXPECT_EQ(LeaderboardManager::Queued().size(), 1u) << "the run waits for the service";
}

TEST_F(SharedLevelClientTest, TheEditorsPublishSendsTheProvenLevelOnAndTheServiceAcceptsIt) {
    StartService(1);
    Launch(port_);
    MakeAndFly();
    Run("click \"UICanvas/UILevelFinish/Panel/HomeBtn\"");
    Run("frames 5");
    Run("editor publish");
    const ov::JsonDocument done = Run("editor publish wait");
    ASSERT_EQ(done.Root().Get("stage").AsString(), "published") << done.Root().Dump();
    EXPECT_EQ(done.Root().Get("service").AsString(), "") << "sent on to the service";
    ASSERT_TRUE(FramesUntil([&] { return shared().PublishVerdict() == "SharedPublished"; }, 20))
        << shared().PublishVerdict() << " " << shared().PublishDetail();
    EXPECT_EQ(Count("SELECT count(*) FROM made_levels WHERE name = 'Spike Walk'"), 1);
}

TEST_F(SharedLevelClientTest, PublishingSaysWhyItCannotAndTheListSaysWhenThereIsNoService) {
    StartService(1);
    Launch(port_);
    LeaderboardManager::SetTakingPart(true);
    ASSERT_FALSE(LeaderboardManager::SetName("Ada"));
    Play(kRepo / "tests/server/fixtures/made-level.drive");
    Run("frames 30");
    EXPECT_TRUE(Exists("UICanvas/UILevelFinish/Panel"));
    EXPECT_FALSE(Exists("UICanvas/UILevelFinish/Board")) << "a level made here has no board until it is published";
    // Edited since its flight: it must be flown again as it is now.
    Run("click \"UICanvas/UILevelFinish/Panel/HomeBtn\"");
    EXPECT_EQ(Refusal("editor place 1 Spikes 5 -4.7"), "");
    EXPECT_EQ(Refusal("shared publish"), "SharedPublishFlyFirst");
    Run("editor undo");
    LeaderboardManager::SetTakingPart(false);
    EXPECT_EQ(Refusal("shared publish"), "SharedPublishTakePart");
    EXPECT_TRUE(SharedLevels::QueuedPublications().empty());
    FramesUntil([] { return false; }, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM publications"), 0);

    // Without a service: nothing is queued, and the list says so.
    Launch(0);
    EXPECT_EQ(shared().Publish(GameDefine::MadeLevelBase + 1, "ORV1-x"), "SharedNoService");
    OpenSharedLevels();
    Run("frames 2");
    EXPECT_EQ(TextOf("UICanvas/UISharedLevels/Status"),
              ov::Engine::Get().Find<ov::Localization>()->GetText("SharedNoService"));

    // A kept copy that no longer reads as a level (a damaged prefs.db, a hostile service) is not
    // played, and is left where it is.
    prefs().SetString(std::string(SharedLevels::kLevelPrefix) + "5", "ORV1-AAAAdamaged");
    EXPECT_EQ(Refusal("shared play 5"), "");
    Run("frames 5");
    EXPECT_FALSE(Gamemanager::Instance()->levelGo);
    EXPECT_EQ(SharedLevels::Kept(5), "ORV1-AAAAdamaged");
}

}  // namespace
}  // namespace board::test
