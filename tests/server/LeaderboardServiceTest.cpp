// The leaderboard service against a real PostgreSQL: what it accepts, what it refuses and why,
// and that neither a dying verifier nor a restarting database loses or doubles a run.
#include <fstream>

#include "BoardFixture.h"
#include "SecretHash.h"
#include "Store.h"
#include "core/LevelContent.h"
#include "core/RunTrace.h"

namespace board::test {
namespace {

// These tests post runs over HTTP, let verifier processes replay them, then check the outcome
// twice: through the public queries and by counting rows in PostgreSQL. A submission is first
// answered as pending with a queued job, and a verifier later turns it into accepted or refused,
// so a test waits for the verdict or for an empty job queue before it looks at boards and counts.
// The first argument of StartService sets how many verifiers run; with 0 a submission stays
// pending, which keeps intake, rate and ranking checks free of replay timing. HonestRun supplies a
// valid body, and the forged cases change parts of it.
class LeaderboardServiceTest : public BoardFixture {};

// Returns the whole text of a stored fixture; callers parse it themselves to lift single fields
// out.
std::string Fixture(const std::string& name) { return Text(kRepo / "tests/server/fixtures" / name); }

// Follows one run through its whole life: stored as pending, judged, listed on the board, then
// fetched by its run number. Later steps use values from earlier ones, hence the ASSERTs on
// statuses and row counts before rows are indexed.
TEST_F(LeaderboardServiceTest, AnHonestRunIsAcceptedRankedAndItsTraceAndGhostServed) {
    StartService(1);
    const std::string run = HonestRun(1, "honest-0001");
    const Reply sent = Request("POST", "/v1/runs", run);
    ASSERT_EQ(sent.status, 202);
    EXPECT_EQ(sent.body.Root().Get("state").AsString(), "pending");
    // The reply to the POST comes before the replay, so the boards are only worth reading after
    // this verdict.
    const ov::JsonDocument verdict = Verdict("honest-0001");
    ASSERT_EQ(verdict.Root().Get("state").AsString(), "accepted") << verdict.Root().Dump();

    // The empty last argument sends the query without a player key: the top list, like the single
    // run fetched below, is open to readers who are not players.
    const Reply top = Request("GET", "/v1/levels/1/top", {}, "");
    ASSERT_EQ(top.status, 200);
    const ov::JsonView rows = top.body.Root().Get("rows");
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(rows.At(0).Get("name").AsString(), "Ada");
    // Both sides are raw JSON text, so the served number must be written just as it was submitted.
    EXPECT_EQ(rows.At(0).Get("ticks").Dump(), Field(run, "ticks"));
    // The run declared no shield, so it belongs to the normal board and must not show up on the
    // easy one.
    EXPECT_EQ(Request("GET", "/v1/levels/1/top?kind=easy", {}, "").body.Root().Get("rows").Size(), 0u);

    const Reply me = Request("GET", "/v1/levels/1/me");
    ASSERT_EQ(me.body.Root().Get("rows").Size(), 1u);
    EXPECT_EQ(me.body.Root().Get("rows").At(0).Get("rank").AsInteger(), 1);
    EXPECT_TRUE(me.body.Root().Get("rows").At(0).Get("mine").AsBool());
    // A player without a run on the level gets an empty list, not somebody else's surroundings.
    EXPECT_EQ(Request("GET", "/v1/levels/1/me", {}, kPlayerB).body.Root().Get("rows").Size(), 0u);

    const Reply listed = Request("GET", "/v1/board/" + std::to_string(rows.At(0).Get("run").AsInteger()), {}, "");
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(listed.body.Root().Get("trace").Dump(), Field(run, "trace"));
    // Calling rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(listed.body.Root().Get("ghost").AsString().rfind("ghost1;", 0), 0u) << "the replay's ghost is served";
}

// Checks that the shield flag picks the board, and that a rank is counted within one board: the
// shielded run is first on the easy board although the level already has a normal run.
TEST_F(LeaderboardServiceTest, TheRankAndTheRunsAroundItFollowTheTimes) {
    StartService(1);
    // Three players on level 1: the honest run, and the shielded fixture on the easy board.
    ASSERT_EQ(Request("POST", "/v1/runs", HonestRun(1, "around-a1"), kPlayerA).status, 202);
    ASSERT_EQ(Verdict("around-a1", kPlayerA).Root().Get("state").AsString(), "accepted");
    ov::JsonDocument shielded = ov::JsonDocument::Parse(Fixture("level1-shield.json"));
    std::string easy = HonestRun(1, "around-b1");
    // With takes the new value as JSON text, so Dump hands over the trace with its quotes. Trace,
    // ticks and shield must change together: a shielded trace with the flag left false is refused,
    // as the forged cases below show.
    easy = With(With(With(easy, "trace", shielded.Root().Get("trace").Dump()), "ticks", shielded.Root().Get("ticks").Dump()),
                "shield", "true");
    ASSERT_EQ(Request("POST", "/v1/runs", easy, kPlayerB).status, 202);
    ASSERT_EQ(Verdict("around-b1", kPlayerB).Root().Get("state").AsString(), "accepted");
    // Normal and easy boards are apart: each holds one run.
    EXPECT_EQ(Request("GET", "/v1/levels/1/top", {}, "").body.Root().Get("rows").Size(), 1u);
    const Reply easyTop = Request("GET", "/v1/levels/1/top?kind=easy", {}, "");
    ASSERT_EQ(easyTop.body.Root().Get("rows").Size(), 1u);
    EXPECT_EQ(easyTop.body.Root().Get("rows").At(0).Get("ticks").Dump(), shielded.Root().Get("ticks").Dump());
    EXPECT_EQ(Request("GET", "/v1/levels/1/me?kind=easy", {}, kPlayerB).body.Root().Get("rows").At(0).Get("rank").AsInteger(), 1);
    // Player A has an accepted run on this level, but only on the normal board, so the easy query
    // finds nothing.
    EXPECT_EQ(Request("GET", "/v1/levels/1/me?kind=easy", {}, kPlayerA).body.Root().Get("rows").Size(), 0u);
}

// Seeds the tables directly and calls Store::KeepBest, so the times can be chosen freely instead
// of having to be flown. The HTTP queries then read the result as for real runs.
TEST_F(LeaderboardServiceTest, RanksCountFasterTimesAndEarlierTiesAndFollowAnImprovedBest) {
    StartService(0);
    PgConnection db(conninfo_);
    // Players 1 to 4; their runs are kept as verifiers keep them (the replay is not the point).
    struct Run {
        int player;
        int ticks;
    };
    // The order is the order of arrival. Player 3 equals player 2's 810 but comes later, and
    // player 4 sends 830, improves to 820, then flies a slower 900 that must change nothing.
    const std::vector<Run> runs = {{1, 800}, {2, 810}, {3, 810}, {4, 830}, {4, 820}, {4, 900}};
    // The key is 31 zeros and the player's digit, 32 characters in all, and only its hash is
    // stored. The queries below rebuild the same string to act as that player.
    for (int p = 1; p <= 4; ++p)
        db.Exec("INSERT INTO players (id, secret_hash, display_name) VALUES ($1, $2::bytea, $3)",
                {std::to_string(p), SecretHash::ForDatabase(std::string(31, '0') + std::to_string(p)),
                 "P" + std::to_string(p)});
    int n = 0;
    for (const Run& r : runs) {
        // One counter serves as the submission's id and as the tail of its client id, which keeps
        // both unique across player 4's three runs.
        const std::string id = std::to_string(++n);
        db.Exec(
            "INSERT INTO submissions (id, player_id, client_id, level, ticks, shield, game_version, level_hash, trace, "
            "state) VALUES ($1, $2, $3, 1, $4, false, '1.0.0', '-', 'h1', 'accepted')",
            {id, std::to_string(r.player), "seeded-" + id, std::to_string(r.ticks)});
        // RETURNING hands back the generated run id and acceptance time, which KeepBest needs; the
        // time is what can separate equal ticks.
        const PgRows run = db.Exec(
            "INSERT INTO runs (submission_id, player_id, level, easy, ticks, trace, ghost) VALUES ($1, $2, 1, false, "
            "$3, "
            "'h1', '-') RETURNING id, accepted_at",
            {id, std::to_string(r.player), std::to_string(r.ticks)});
        // Called once for each run in order of arrival, so the bests and the counts per time are
        // built up step by step, including the replacement of 830 by 820.
        Store::KeepBest(db, 1, false, std::to_string(r.player), run.Text(0, 0), r.ticks, run.Text(0, 1));
    }
    // 800; 810 twice (the earlier first); player 4's best is 820, not the slower runs around it.
    const struct {
        // Here rank is the player's expected place counted from 1, ticks the best time, and rows
        // the length of the list. All four players fit into each answer, so rows is 4 throughout.
        int player;
        long long rank;
        int ticks;
        size_t rows;
    } expected[] = {{1, 1, 800, 4}, {2, 2, 810, 4}, {3, 3, 810, 4}, {4, 4, 820, 4}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.player);
        const Reply me = Request("GET", "/v1/levels/1/me", {}, std::string(31, '0') + std::to_string(e.player));
        const ov::JsonView rows = me.body.Root().Get("rows");
        ASSERT_EQ(rows.Size(), e.rows) << me.body.Root().Dump();
        // Ranks run 1, 2, 3, 4 without a gap or a shared place, even though two rows hold 810.
        // Exactly the row at the player's own rank may be marked as mine.
        for (size_t i = 0; i < rows.Size(); ++i) {
            EXPECT_EQ(rows.At(i).Get("rank").AsInteger(), static_cast<long long>(i + 1));
            EXPECT_EQ(rows.At(i).Get("mine").AsBool(), rows.At(i).Get("rank").AsInteger() == e.rank);
        }
        EXPECT_EQ(rows.At(static_cast<size_t>(e.rank - 1)).Get("ticks").AsInteger(), e.ticks);
    }
    // Six runs were seeded but the counts cover players, not runs, so the sum is 4.
    EXPECT_EQ(Count("SELECT sum(players) FROM board_counts"), 4);
    EXPECT_EQ(Count("SELECT players FROM board_counts WHERE ticks = 830"), 0) << "the improved best left its old time";
    // Two levels are asked for, but only level 1 has runs; a level without a record is left out of
    // the answer.
    const Reply records = Request("GET", "/v1/records?from=1&to=2", {}, "");
    ASSERT_EQ(records.body.Root().Get("records").Size(), 1u);
    EXPECT_EQ(records.body.Root().Get("records").At(0).Get("ticks").AsInteger(), 800);
}

// One way of lying about a run: forge takes an honest body and returns the altered one.
struct ReplayCase {
    const char* name;
    std::function<std::string(const std::string& honest)> forge;
    const char* reason;  // a part of the reason the client shows
};

// The forged bodies are well formed and pass intake, so the refusals here come from the replay.
// Each case is built to fail for its own reason, which the text check tells apart.
TEST_F(LeaderboardServiceTest, RunsTheReplayDoesNotConfirmAreRefusedWithAReason) {
    StartService(2);
    const std::string shieldFixture = Fixture("level1-shield.json");
    const std::vector<ReplayCase> cases = {
        {"a trace edited by one step",
         [](const std::string& honest) {
             const ov::JsonDocument doc = ov::JsonDocument::Parse(honest);
             // Decoding is dereferenced without a check because the trace comes from an honest run
             // and is known to be readable.
             RunTrace trace = *RunTrace::Decode(doc.Root().Get("trace").AsString(), 1 << 20, nullptr);
             // The second step thrusts too: the whole flight after it moves by a little.
             trace.steps[1] ^= 1;
             // Encoding the changed steps again keeps the trace readable, so it is the flight that
             // differs and not the format. The quotes are added by hand because With expects JSON
             // text.
             return With(honest, "trace", "\"" + trace.Encode() + "\"");
         },
         "the replay"},
        {"a time one tick better than flown",
         [](const std::string& honest) {
             // The trace stays untouched, so the replay still reaches the door at the real time,
             // one tick later than claimed.
             const int ticks = std::stoi(Field(honest, "ticks"));
             return With(honest, "ticks", std::to_string(ticks - 1));
         },
         "not at the claimed"},
        {"the trace of another level",
         [](const std::string& honest) { return With(honest, "trace", Field(HonestRun(2, "unused-2"), "trace")); },
         "the replay"},
        {"a shield used but not declared",
         [&](const std::string& honest) {
             // Trace and ticks come from the same fixture and agree with each other; the only lie
             // left is the shield field, which keeps the honest run's value.
             const ov::JsonDocument doc = ov::JsonDocument::Parse(shieldFixture);
             return With(With(honest, "trace", doc.Root().Get("trace").Dump()), "ticks", doc.Root().Get("ticks").Dump());
         },
         "declared no shield"},
    };
    int n = 0;
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives forged-1000 to forged-4000. A repeated id would be taken for a resend and answered
        // with the earlier verdict.
        const std::string id = "forged-" + std::to_string(++n) + "000";
        const Reply sent = Request("POST", "/v1/runs", c.forge(HonestRun(1, id)));
        ASSERT_EQ(sent.status, 202) << sent.body.Root().Dump();
        const ov::JsonDocument verdict = Verdict(id);
        EXPECT_EQ(verdict.Root().Get("state").AsString(), "refused");
        EXPECT_NE(verdict.Root().Get("reason").AsString().find(c.reason), std::string::npos) << verdict.Root().Dump();
    }
    // A refused run leaves its submission behind with a reason, but must add nothing to the tables
    // the boards are built on.
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM best_runs"), 0);
}

// One request that intake must turn away: body edits the honest submission, player is the key sent
// with it (empty for none), and error is a part of the expected message.
struct IntakeCase {
    const char* name;
    std::function<std::string(const std::string& honest)> body;
    std::string player;
    int status;
    const char* error;
};

TEST_F(LeaderboardServiceTest, MalformedOrUnboundedSubmissionsAreRefusedBeforeAnythingIsStored) {
    StartService(0);
    // A count one step past the level's bound. The text is only a few characters long, so the
    // limit on steps must catch it and not the limit on body size.
    const std::string longest = "h" + std::to_string(LevelContent::Read(kRepo / "assets", 1)->MaxSteps() + 1);
    // Each case spoils one thing, so its message shows which check answered. The missing field is
    // made by renaming its key, and the last two cases leave the body alone so that only the
    // player key can be at fault.
    const std::vector<IntakeCase> cases = {
        {"not JSON", [](const std::string&) { return std::string("{\"id\": "); }, kPlayerA, 422, "not a JSON object"},
        {"not an object", [](const std::string&) { return std::string("[1,2]"); }, kPlayerA, 422, "not a JSON object"},
        {"a field missing", [](const std::string& h) { return With(h, "trace", "null").replace(h.find("\"trace\""), 7, "\"trax\""); },
         kPlayerA, 422, "\"trace\" is missing"},
        {"a field of the wrong type", [](const std::string& h) { return With(h, "ticks", "\"871\""); }, kPlayerA, 422, "wrong type"},
        {"a huge body", [](const std::string& h) { return With(h, "trace", "\"" + std::string(200000, 'h') + "\""); }, kPlayerA,
         413, "too large"},
        {"a trace longer than the level allows", [&](const std::string& h) { return With(h, "trace", "\"" + longest + "\""); },
         kPlayerA, 422, "longer than the level allows"},
        {"a trace of another shape", [](const std::string& h) { return With(h, "trace", "\"h1; DROP TABLE runs\""); }, kPlayerA,
         422, "cannot be read"},
        {"another layout of the level", [](const std::string& h) { return With(h, "levelHash", "\"0000000000000000\""); },
         kPlayerA, 422, "another layout"},
        {"another version of the game", [](const std::string& h) { return With(h, "version", "\"0.9\""); }, kPlayerA, 422,
         "update the game"},
        {"a level that does not exist", [](const std::string& h) { return With(h, "level", "51"); }, kPlayerA, 422, "no level 51"},
        {"a time past the level's bound", [](const std::string& h) { return With(h, "ticks", "99999999"); }, kPlayerA, 422,
         "outside what level"},
        {"a display name out of the rules", [](const std::string& h) { return With(h, "name", "\"<b>x</b>\""); }, kPlayerA, 422,
         "display name"},
        {"no player key", [](const std::string& h) { return h; }, "", 401, "no player key"},
        {"a player key of another shape", [](const std::string& h) { return h; }, "' OR 1=1 --", 401, "no player key"},
    };
    // The same id serves all cases, which works because none of them is stored.
    const std::string honest = HonestRun(1, "intake-0001");
    for (const IntakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = Request("POST", "/v1/runs", c.body(honest), c.player);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.body.Root().Get("error").AsString().find(c.error), std::string::npos) << r.body.Root().Dump();
    }
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 0);
    // A refused submission must not leave a player behind either.
    EXPECT_EQ(Count("SELECT count(*) FROM players"), 0);
}

// A client that lost the reply may send the same run again. The id is only unique within one
// player, so the resend finds the first submission while player B's copy makes a new one.
TEST_F(LeaderboardServiceTest, ARunSentTwiceIsStoredAndJudgedOnce) {
    StartService(1);
    const std::string run = HonestRun(1, "twice-0001");
    ASSERT_EQ(Request("POST", "/v1/runs", run).status, 202);
    ASSERT_EQ(Verdict("twice-0001").Root().Get("state").AsString(), "accepted");
    const Reply again = Request("POST", "/v1/runs", run);
    EXPECT_EQ(again.status, 202);
    EXPECT_EQ(again.body.Root().Get("state").AsString(), "accepted") << "the resend learns the verdict of the first";
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), 1);
    // The same id from another player is another run.
    ASSERT_EQ(Request("POST", "/v1/runs", run, kPlayerB).status, 202);
    // The row exists as soon as the 202 is sent, so there is no need to wait for player B's
    // verdict.
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 2);
}

TEST_F(LeaderboardServiceTest, SubmissionsPastAPlayersOrAnAddresssRateAreRefused) {
    // The two limits are set so that each shows up in turn: the player's at the second submission,
    // the address's only after further requests.
    StartService(0, {"--player-rate", "2", "--address-rate", "30"});
    // A burst of one run a player: the second at once waits.
    EXPECT_EQ(Request("POST", "/v1/runs", HonestRun(1, "rate-0001"), kPlayerA).status, 202);
    const Reply second = Request("POST", "/v1/runs", HonestRun(1, "rate-0002"), kPlayerA);
    EXPECT_EQ(second.status, 429);
    EXPECT_NE(second.body.Root().Get("error").AsString().find("wait on your device"), std::string::npos);
    EXPECT_EQ(Request("POST", "/v1/runs", HonestRun(1, "rate-0003"), kPlayerB).status, 202) << "another player is not held back";
    // The address's burst of six requests is spent by the ones above and a few queries.
    int refused = 0;
    // The three submissions above count as well, the refused one included, which leaves three of
    // the six. Five of these eight queries would then fail; asking for four leaves room for one
    // allowance regained meanwhile.
    for (int i = 0; i < 8; ++i) refused += Request("GET", "/v1/levels/1/top", {}, "").status == 429;
    EXPECT_GE(refused, 4);
    // Only rate-0001 and rate-0003 were stored; the run refused for its rate left no row.
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 2);
}

TEST_F(LeaderboardServiceTest, AVerifierKilledInTheMiddleOfAJobLosesNothing) {
    // The service starts without a verifier so that the queue fills first. The player rate is
    // raised because a dozen runs in a row from one player would otherwise be held back.
    StartService(0, {"--player-rate", "1000"});
    constexpr int kRuns = 12;
    for (int i = 0; i < kRuns; ++i) ASSERT_EQ(Request("POST", "/v1/runs", HonestRun(1, "killed-" + std::to_string(1000 + i))).status, 202);
    ASSERT_EQ(Count("SELECT count(*) FROM verify_jobs"), kRuns) << "every run is stored and queued before any is verified";

    Child& first = StartVerifier();
    // A verifier holds its job in an open transaction while it flies the run: wait for one.
    PgConnection watch(conninfo_);
    // Polls without sleeping, so that a transaction open only briefly is still noticed. The loop
    // has a bound, so a verifier that never starts fails the test instead of hanging it.
    bool midJob = false;
    for (int i = 0; i < 20000 && !midJob; ++i)
        midJob = watch.Exec("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'orvantis-verifier' AND "
                            "state = 'idle in transaction'")
                     .Int(0, 0) > 0;
    ASSERT_TRUE(midJob) << "the verifier never took a job";
    // SIGKILL cannot be handled, so the verifier neither commits nor cleans up. PostgreSQL rolls
    // back the open transaction once the connection is gone, and the job becomes visible again.
    first.Stop(SIGKILL);
    // The verifier may have finished some runs before it was killed, so the expectations are
    // relative: with 3 decided, 9 jobs must remain.
    const long long doneBefore = Count("SELECT count(*) FROM submissions WHERE state <> 'pending'");
    EXPECT_LT(doneBefore, kRuns);
    EXPECT_EQ(Count("SELECT count(*) FROM verify_jobs"), kRuns - doneBefore) << "the killed job went back to the queue";

    // Two verifiers drain the rest side by side, so the counts below also show that they do not
    // judge the same job twice.
    StartVerifier();
    StartVerifier();
    // Waits up to 20 seconds (400 times 50 ms). Running out of time is not an error here; the next
    // check reports it.
    for (int i = 0; i < 400 && Count("SELECT count(*) FROM verify_jobs") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Count("SELECT count(*) FROM verify_jobs"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM submissions WHERE state = 'accepted'"), kRuns);
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), kRuns) << "each run judged once";
    // The twelve runs share one player, level and board, so they leave a single best.
    EXPECT_EQ(Count("SELECT count(*) FROM best_runs"), 1);
}

// The verifier is running when the database goes down, and the test starts no new one afterwards,
// so both the service and that verifier have to find their way back to the database by themselves.
TEST_F(LeaderboardServiceTest, ADatabaseThatRestartsLosesNoRun) {
    StartService(1, {"--player-rate", "1000"});
    constexpr int kRuns = 6;
    for (int i = 0; i < kRuns; ++i) ASSERT_EQ(Request("POST", "/v1/runs", HonestRun(1, "restart-" + std::to_string(1000 + i))).status, 202);
    // Killed outright, as a crash or a power cut would, in the middle of the verifications.
    ASSERT_EQ(PgScript("kill").exitStatus, 0);
    // This run is never sent again, so it must be missing from the final counts.
    const Reply away = Request("POST", "/v1/runs", HonestRun(1, "restart-away"));
    EXPECT_EQ(away.status, 503) << "a run sent while the database is away is refused, to be sent again";
    EXPECT_NE(away.body.Root().Get("error").AsString().find("unavailable"), std::string::npos);
    StartDatabase();
    // Sent once without a retry: the first request after the restart must already succeed on a
    // fresh connection.
    ASSERT_EQ(Request("POST", "/v1/runs", HonestRun(1, "restart-after")).status, 202) << "the service reconnects";
    for (int i = 0; i < 400 && Count("SELECT count(*) FROM verify_jobs") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Six runs from before the crash and one from after it make 7. More would mean that the
    // refused run was stored, fewer that a confirmed one was lost.
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), kRuns + 1);
    EXPECT_EQ(Count("SELECT count(*) FROM submissions WHERE state = 'accepted'"), kRuns + 1);
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), kRuns + 1);
}

}  // namespace
}  // namespace board::test
