// The game as a leaderboard client, against the real service: runs wait in prefs.db while the
// service cannot be reached and are sent once it can, once; nothing leaves the device unless
// the player took part; the board and the record's ghost come back to the game.
#include "BoardFixture.h"
#include "app/Application.h"
#include "core/Gamemanager.h"
#include "core/GhostManager.h"
#include "core/LeaderboardManager.h"
#include "data/Prefs.h"
#include "engine/Driver.h"
#include "engine/Engine.h"

namespace board::test {
namespace {

class LeaderboardClientTest : public BoardFixture {
protected:
    /// Starts the game on the test's data folder, talking to PORT.
    void Launch(int port) {
        game_.reset();
        ov::AppOptions options;
        options.headless = true;
        options.dataDir = dir_.path() / "game";
        options.assetsDir = ORVANTIS_SOURCE_ASSETS;
        options.region = "USA";
        options.leaderboardUrl = "http://127.0.0.1:" + std::to_string(port);
        game_ = std::make_unique<ov::Application>(options);
        game_->Start();
    }
    ov::Prefs& prefs() { return game_->engine().prefs(); }
    LeaderboardManager& board() { return *Gamemanager::Instance()->LeaderboardManagerComp.Get(); }
    /// Flies level 1's shipped trace from a fresh install (its first-launch block included);
    /// with PAUSE, the window loses the focus a few seconds in and the run is resumed a
    /// half-second later (60 frames, a whole number of the fixed step's cycles).
    void FlyLevel1(bool takePart, bool pause = false) {
        std::ifstream in(kRepo / "tests/traces/level1.drive");
        int framesSinceTap = -1;
        std::string previous;
        for (std::string line; std::getline(in, line);) {
            if (line == "quit") break;
            // Taking part is chosen once the consent dialog is answered, as in the settings.
            if (line == "# first launch: end" && takePart) {
                LeaderboardManager::SetTakingPart(true);
                ASSERT_FALSE(LeaderboardManager::SetName("Ada"));
            }
            game_->driver().Execute(line);
            if (line.rfind("tap ", 0) == 0) framesSinceTap = 0;
            if (framesSinceTap >= 0 && line.rfind("frames ", 0) == 0) framesSinceTap += std::stoi(line.substr(7));
            if (pause && framesSinceTap > 300 && previous == "release" && line.rfind("frames ", 0) == 0) {
                pause = false;
                game_->driver().Execute("window focus-lost");
                game_->driver().Execute("frames 58");
                ASSERT_TRUE(Gamemanager::Instance()->isGamePause) << "the run is paused";
                game_->driver().Execute("click UICanvas/UILevelPause/Panel/ResumeBtn");
                ASSERT_FALSE(Gamemanager::Instance()->isGamePause);
            }
            previous = line;
        }
        ASSERT_EQ(Gamemanager::Instance()->lastRunPercent, 100) << "level 1's trace reaches the door";
    }
    /// Runs frames, in real time enough for the network, until DONE holds (at most SECONDS).
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            if (done()) return true;
            game_->driver().AdvanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    /// A port where nothing listens: the service's, before it starts.
    int FreePort() {
        StartService(0);
        const int port = port_;
        service_.Stop(SIGTERM);
        port_ = 0;
        return port;
    }

    std::unique_ptr<ov::Application> game_;
};

TEST_F(LeaderboardClientTest, ARunFlownOfflineWaitsInPrefsAndIsSentOnceTheServiceAnswers) {
    const int port = FreePort();
    Launch(port);
    FlyLevel1(true);
    ASSERT_EQ(LeaderboardManager::Queued().size(), 1u);
    EXPECT_TRUE(FramesUntil([&] { return board().CurrentBoard().verdict == "BoardWaiting"; }, 5))
        << board().CurrentBoard().verdict;
    game_.reset();  // the player closes the game with the run still waiting

    StartService(1, {"--port", std::to_string(port)});
    Launch(port);
    ASSERT_EQ(LeaderboardManager::Queued().size(), 1u) << "the run survived the restart in prefs.db";
    EXPECT_TRUE(FramesUntil([&] { return LeaderboardManager::Queued().empty(); }, 15));
    EXPECT_TRUE(
        FramesUntil([&] { return Count("SELECT count(*) FROM submissions WHERE state = 'accepted'") == 1; }, 15));
    // More frames, and another launch: nothing is sent again.
    FramesUntil([] { return false; }, 1.5);
    Launch(port);
    FramesUntil([] { return false; }, 1.5);
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 1);
}

TEST_F(LeaderboardClientTest, NothingLeavesTheDeviceUnlessThePlayerTookPartAndConsented) {
    StartService(1);
    Launch(port_);
    FlyLevel1(false);
    EXPECT_TRUE(LeaderboardManager::Queued().empty()) << "off until the player turns it on";
    // On, with a name, but the data-privacy consent declined afterwards.
    LeaderboardManager::SetTakingPart(true);
    ASSERT_FALSE(LeaderboardManager::SetName("Ada"));
    EXPECT_TRUE(LeaderboardManager::TakingPart());
    prefs().SetString("EM_OV_AppConsent", "{\"advertisingConsent\":2}");
    EXPECT_FALSE(LeaderboardManager::TakingPart());
    board().RunFinished(1, 871, false, {1, 0, 1});
    EXPECT_TRUE(LeaderboardManager::Queued().empty());
    // A name out of the rule is refused and the stored one kept.
    EXPECT_TRUE(LeaderboardManager::SetName("<script>"));
    EXPECT_EQ(LeaderboardManager::Name(), "Ada");
    FramesUntil([] { return false; }, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 0);
}

TEST_F(LeaderboardClientTest, ARunPausedHalfwayIsVerifiedAsItWasFlown) {
    // No step runs while paused and none is recorded: the replay flies it without the pause.
    StartService(1);
    Launch(port_);
    FlyLevel1(true, true);
    ASSERT_TRUE(FramesUntil(
        [&] {
            return !board().CurrentBoard().verdict.empty() && board().CurrentBoard().verdict != "BoardSending" &&
                   board().CurrentBoard().verdict != "BoardChecking";
        },
        20));
    EXPECT_EQ(board().CurrentBoard().verdict, "BoardVerified") << board().CurrentBoard().verdictDetail;
}

TEST_F(LeaderboardClientTest, TheBoardShowsTheVerifiedRunAndItsGhostCanBeRaced) {
    StartService(1);
    Launch(port_);
    FlyLevel1(true);
    ASSERT_TRUE(FramesUntil([&] { return board().CurrentBoard().verdict == "BoardVerified"; }, 20))
        << board().CurrentBoard().verdict;
    board().ShowBoard(1, false);
    ASSERT_TRUE(FramesUntil([&] { return board().CurrentBoard().around.size() == 1; }, 10));
    const LeaderboardManager::Board& b = board().CurrentBoard();
    ASSERT_EQ(b.top.size(), 1u);
    EXPECT_EQ(b.top[0].name, "Ada");
    EXPECT_TRUE(b.around[0].mine);
    EXPECT_EQ(b.around[0].rank, 1);
    EXPECT_EQ(b.recordRun, 0) << "the record is the player's own: nothing to race";

    // Race it anyway, as another player would: the level reloads with the record's ghost.
    board().Race(b.top[0].run);
    ASSERT_TRUE(FramesUntil([&] { return board().RaceGhost(1) != nullptr; }, 10));
    EXPECT_EQ(board().RaceName(), "Ada");
    Gamemanager* gm = Gamemanager::Instance();
    gm->GameStart();
    game_->driver().AdvanceFrames(2);
    GhostManager* ghost = gm->GhostManagerComp.Get();
    ASSERT_TRUE(ghost->Ghost());
    EXPECT_EQ(ghost->Ghost()->ticks, b.top[0].ticks);
}

}  // namespace
}  // namespace board::test
