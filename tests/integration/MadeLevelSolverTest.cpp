// The made level solver against the real game: its model of the pieces puts every moving piece
// where the game's animation does, frame by frame, and the ways it finds, replayed as driver
// commands through the whole game, reach the door of levels built by the editor's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Gamemanager.h"
#include "core/Obstacle.h"
#include "editor/EditorSession.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelFairness.h"
#include "editor/MadeLevelHazards.h"
#include "editor/MadeLevelSolver.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace ov::test {
namespace {

class MadeLevelSolverTest : public GameFixture {
protected:
    void Build(const std::vector<std::string>& commands) {
        for (const std::string& c : commands) Run("editor " + c);
    }
    const MadeLevel& Level() { return EditorSession::Current().editor.Level(); }
    /// Plays LINES (the solver's way) from the level's start screen, tapped when the step clock
    /// stands at PHASE of its twelve-frame round; whether the door was reached.
    bool FliesToTheDoor(const std::vector<std::string>& lines, int phase) {
        const int id = static_cast<int>(Run("editor fly").Root().Get("id").AsInteger());
        const std::string record = "ORVANTIS" + std::to_string(1000 + id);
        prefs().DeleteKey(record);
        Run("frames 30");
        while (engine().time().frameCount % 12 != static_cast<uint64_t>(phase)) Frames(1);
        for (const std::string& line : lines) Run(line);
        const bool reached = prefs().GetInt(record) > 0;
        if (Gamemanager* gm = Gamemanager::Instance()) gm->ComeBackHome();
        Frames(10);
        return reached;
    }
};

/// The middle of each lethal shape of a piece, sorted: enough to tell two poses apart.
std::vector<Vec2> Middles(const std::vector<MadeLevelHazards::Shape>& shapes) {
    std::vector<Vec2> out;
    for (const auto& s : shapes) {
        Vec2 m{0, 0};
        for (Vec2 q : s.points) m = m + q * (1.0f / static_cast<float>(s.points.size()));
        out.push_back(m);
    }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

/// The lethal shapes under the object NAME of section 1 as the game has them now, in the
/// section's coordinates (a laser beam parked far below while it is off left out).
std::vector<MadeLevelHazards::Shape> GameShapes(GameObject& section, const std::string& name) {
    std::vector<MadeLevelHazards::Shape> out;
    GameObject* piece = section.FindChild(name);
    if (!piece) return out;
    std::vector<Collider*> colliders;
    piece->GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
        if (c->isTrigger() || !c->gameObject().GetComponent<Obstacle>()) continue;
        ColliderGeometry g;
        std::string error;
        if (!c->Describe(g, error)) continue;
        MadeLevelHazards::Shape s;
        for (Vec2 q : g.points) {
            const Vec3 w = c->gameObject().TransformPoint({q.x, q.y, 0});
            s.points.push_back({w.x - section.Position().x, w.y - section.Position().y});
        }
        if (!s.points.empty() && s.points[0].y > -100) out.push_back(s);
    }
    return out;
}

TEST_F(MadeLevelSolverTest, TheModelPutsEveryMovingPieceWhereTheGameAnimatesIt) {
    // One of every moving kind, clear of the middle of the corridor that the bursts below keep to.
    Build({"new 3",
           "place 1 Saw 0 2",
           "addpoint 1 0 0 0",
           "addpoint 1 0 3 0",
           "set 1 0 speed 3",
           "place 1 MovingBlock 4 -3.5",
           "set 1 1 distance 1.5",
           "place 1 LaserGate 6 2",
           "set 1 2 length 1.5",
           "set 1 2 period 1.2",
           "set 1 2 on 0.5",
           "set 1 2 phase 0.35",
           "place 1 RotatingBar -3 2.3",
           "set 1 3 length 1.2",
           "set 1 3 turns -1.5",
           "set 1 3 phase 0.4",
           "place 1 Pendulum 9 3.1",
           "set 1 4 length 1.2",
           "set 1 4 amplitude 70",
           "place 1 Crusher 10 -3",
           "set 1 5 gap 1.5",
           "place 1 SweepLaser 2 -4.7",
           "set 1 6 length 1.5",
           "set 1 6 centre 0",
           "place 1 Debris 7 -3",
           "addpoint 1 7 0 0",
           "addpoint 1 7 -2 1",
           "ring 1 0.45"});
    const MadeLevel level = Level();
    const MadeLevelHazards model(level);
    const std::vector<std::string> names = {"Saw1",      "MovingBlock1", "LaserGate1",  "RotatingBar1",
                                            "Pendulum1", "Crusher1",     "SweepLaser1", "Debris1"};
    ASSERT_EQ(level.sections[0].pieces.size(), names.size());
    Run("editor fly");
    Run("frames 30");
    Run("tap 640 360");
    Run("release");
    Gamemanager* gm = Gamemanager::Instance();
    ASSERT_NE(gm, nullptr);
    GameObject* section = gm->levelGo ? gm->levelGo->FindChild("Section1") : nullptr;
    ASSERT_NE(section, nullptr);
    int compared = 0;
    for (int frame = 1; frame <= 480 && gm->gameStart; ++frame) {
        Run((frame - 1) / 12 % 2 ? "hold" : "release");
        Frames(1);
        // The machinery started at the tap's first frame: a frame after the tap is that many
        // frames and one into its clips.
        const float t = static_cast<float>(frame + 1) / 120.0f;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::vector<Vec2> got = Middles(GameShapes(*section, names[i]));
            // The game adds up its clip time frame by frame in floats: at the very instant of a
            // key (a beam switching) it may stand either side of it.
            std::vector<Vec2> want;
            for (float dt : {0.0f, -0.002f, 0.002f}) {
                std::vector<MadeLevelHazards::Shape> expected;
                model.PieceAt(1, static_cast<int>(i), t + dt, expected);
                want = Middles(expected);
                if (want.size() == got.size()) break;
            }
            ASSERT_EQ(got.size(), want.size()) << names[i] << " at frame " << frame;
            for (size_t k = 0; k < want.size(); ++k)
                ASSERT_LT((got[k] - want[k]).Length(), 0.01f)
                    << names[i] << " shape " << k << " at frame " << frame << ": game (" << got[k].x << ", " << got[k].y
                    << "), model (" << want[k].x << ", " << want[k].y << ")";
            ++compared;
        }
    }
    EXPECT_TRUE(gm->gameStart) << "the bursts hit something: the comparison ended early";
    EXPECT_GT(compared, 400 * static_cast<int>(names.size()));
}

/// A level of one to three sections of one to four pieces of any kind with any settings, placed
/// where a section's first second leaves room for them; it may well break a rule.
MadeLevel RandomLevel(std::mt19937& rng) {
    auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto whole = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    MadeLevel level = MadeLevel::New(whole(1, 4));
    level.sections.resize(static_cast<size_t>(whole(1, 3)));
    for (MadeSection& section : level.sections) {
        section.ringY = Centimetres(uniform(MadeLevel::kMinRingY, MadeLevel::kMaxRingY));
        for (int n = whole(1, 4); n > 0; --n) {
            const auto kind = static_cast<PieceKind>(whole(0, kPieceKindCount - 1));
            MadePiece p = MadePiece::Make(kind, {Centimetres(uniform(-3, 7)), Centimetres(uniform(-4.5f, 2.8f))});
            for (const PieceSetting& setting : MadePiece::Info(kind).settings)
                p.SetSetting(setting.name, uniform(setting.min, setting.max));
            if (kind == PieceKind::Saw && whole(0, 1))
                p.points = {{0, 0}, {Centimetres(uniform(-2, 2)), Centimetres(uniform(-2, 2))}};
            section.pieces.push_back(p);
        }
    }
    return level;
}

// The model against the game on many levels nobody chose: every way the solver finds for a
// random level that keeps the rules flies the real game to the door, at a random phase of the
// step clock. A few levels here; ORVANTIS_SOLVER_SOAK=N runs N (docs/editor.md has the figures).
TEST_F(MadeLevelSolverTest, WaysFoundForRandomLevelsFlyTheGameToTheDoor) {
    const char* soak = std::getenv("ORVANTIS_SOLVER_SOAK");
    const int count = soak ? std::max(1, std::atoi(soak)) : 4;
    std::mt19937 rng(20270103);
    int built = 0, tried = 0, found = 0, reached = 0, id = 0;
    while (built < count && tried < count * 200) {
        ++tried;
        const MadeLevel level = RandomLevel(rng);
        if (!level.Problems().empty() || !MadeLevelFairness::Problems(level, engine()).empty()) continue;
        ++built;
        MadeLevelSolver solver(level);
        if (solver.Finish() != MadeLevelSolver::State::Found) continue;
        ++found;
        EditorSession::Current().Begin(level, id);  // stored over the last one
        const bool ok = FliesToTheDoor(solver.DriverLines(), std::uniform_int_distribution<int>(0, 11)(rng));
        id = EditorSession::Current().storedId;
        reached += ok ? 1 : 0;
        EXPECT_TRUE(ok) << MadeLevelCode::Encode(level);
    }
    std::printf("random levels: %d tried, %d keep the rules, the solver found %d ways, %d reached the door\n", tried,
                built, found, reached);
    EXPECT_EQ(built, count);
    EXPECT_GT(found, 0);
}

struct SolvedCase {
    const char* name;
    std::vector<std::string> commands;
};

class MadeLevelSolverFlightTest : public MadeLevelSolverTest, public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(MadeLevelSolverFlightTest, TheWayFoundFliesTheGameToTheDoor) {
    Build(GetParam().commands);
    MadeLevelSolver solver(Level());
    int slices = 0;
    float progress = 0;
    while (solver.Run()) {
        ++slices;
        EXPECT_GE(solver.Progress(), progress) << "progress never goes back";
        progress = solver.Progress();
        ASSERT_LT(progress, 1.0f);
    }
    ASSERT_EQ(solver.state(), MadeLevelSolver::State::Found)
        << "furthest: section " << solver.furthest().section << " x " << solver.furthest().x;
    EXPECT_GT(slices, 1) << "the search should take more than one slice";
    EXPECT_EQ(solver.Progress(), 1.0f);
    // Whatever the step clock's phase at the tap, the same way reaches the door.
    for (int phase = 0; phase < 12; ++phase) EXPECT_TRUE(FliesToTheDoor(solver.DriverLines(), phase)) << phase;
}

TEST_F(MadeLevelSolverTest, AGateThatIsOnWheneverTheRobotCanReachItLeavesNoWay) {
    // A gate across the whole corridor, 10 m on from the entry: at 3.85 to 5 m/s the robot is
    // there 2 to 2.6 s after the section appears, and the beam is on from 2 s to 3 s.
    Build({"new 1", "place 1 LaserGate 1 -0.8", "set 1 0 length 7.8", "set 1 0 period 2", "set 1 0 on 1",
           "set 1 0 phase 0.05"});
    MadeLevelSolver solver(Level());
    EXPECT_EQ(solver.Finish(), MadeLevelSolver::State::NoWay);
    EXPECT_TRUE(solver.Way().empty());
    EXPECT_EQ(solver.furthest().section, 1);
    EXPECT_EQ(solver.furthest().piece, 0) << "the gate stopped the furthest try";
    EXPECT_NEAR(solver.furthest().x, 1 - 0.4f, 0.5f);
    // Moved on by a second of its period, the same gate lets the robot through.
    Run("editor set 1 0 phase 1.05");
    MadeLevelSolver opened(Level());
    EXPECT_EQ(opened.Finish(), MadeLevelSolver::State::Found);
}

TEST(MadeLevelSolverModelTest, ALevelWithAProblemHasNoWayAtOnce) {
    MadeLevel level = MadeLevel::New(1);
    level.sections[0].pieces.push_back(MadePiece::Make(PieceKind::Wall, {0, 40}));
    ASSERT_FALSE(level.Problems().empty());
    MadeLevelSolver solver(level);
    EXPECT_EQ(solver.state(), MadeLevelSolver::State::NoWay);
    EXPECT_FALSE(solver.Run());
}

INSTANTIATE_TEST_SUITE_P(Levels, MadeLevelSolverFlightTest,
                         ::testing::Values(SolvedCase{"Empty", {"new 1"}},
                                           SolvedCase{"WallsAndARingLow",
                                                      {"new 2", "place 1 Wall 2 1", "set 1 0 width 1",
                                                       "set 1 0 height 4", "place 1 Spikes 6 -4.7", "set 1 1 count 5",
                                                       "ring 1 -2", "section add", "place 2 Wall 0 -2.5",
                                                       "set 2 0 width 2", "set 2 0 height 4", "ring 2 0.5"}},
                                           SolvedCase{"Movers",
                                                      {"new 3",
                                                       "place 1 RotatingBar 3 -0.5",
                                                       "set 1 0 length 3",
                                                       "place 1 Saw 7 -1",
                                                       "addpoint 1 1 0 -2",
                                                       "addpoint 1 1 0 2",
                                                       "set 1 1 speed 3",
                                                       "section add",
                                                       "place 2 LaserGate 0 -0.8",
                                                       "set 2 0 length 7.8",
                                                       "set 2 0 period 2",
                                                       "set 2 0 on 1",
                                                       "set 2 0 phase 1",
                                                       "place 2 Pendulum 5 3.1",
                                                       "set 2 1 length 4",
                                                       "section add",
                                                       "place 3 Crusher 2 -0.8",
                                                       "set 3 0 gap 1.6",
                                                       "set 3 0 period 2.4",
                                                       "place 3 SweepLaser 6 3.1",
                                                       "set 3 1 centre -90",
                                                       "set 3 1 length 4",
                                                       "ring 3 -1"}},
                                           SolvedCase{"ANarrowWindowThenMovingBlocks",
                                                      {"new 4",
                                                       "place 1 Wall 3 1.55",
                                                       "set 1 0 width 1.5",
                                                       "set 1 0 height 3.1",
                                                       "place 1 Wall 3 -3.1",
                                                       "set 1 1 width 1.5",
                                                       "set 1 1 height 3.2",
                                                       "place 1 MovingBlock 8 -1",
                                                       "addpoint 1 2 0 -2",
                                                       "addpoint 1 2 0 2",
                                                       "set 1 2 speed 2.5",
                                                       "section add",
                                                       "place 2 Debris 2 0",
                                                       "addpoint 2 0 0 -3",
                                                       "addpoint 2 0 0 2",
                                                       "set 2 0 speed 2",
                                                       "place 2 MovingBlock 6 -2",
                                                       "addpoint 2 1 0 0",
                                                       "addpoint 2 1 0 4",
                                                       "set 2 1 speed 3"}}),
                         [](const ::testing::TestParamInfo<SolvedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ov::test
