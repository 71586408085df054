// Published made levels on the leaderboard service, against a real PostgreSQL: a level enters the
// listing only after a verifier has judged it and flown its creator's trace to the door; anything
// else is refused with its reason and leaves no level behind; runs on a published level are
// verified as the fifty's are, and count as its plays and its best time.
#include "BoardFixture.h"
#include "PublishedLevels.h"
#include "Verifier.h"
#include "core/GameDefine.h"
#include "editor/MadeLevelCode.h"

namespace board::test {
namespace {

// The helpers build on one recorded flight. MadeFlight gives the publish request as JSON text,
// Renamed turns it into a different level, Publish posts it and polls PublishVerdict, and RunOn
// makes a run out of the same flight. Tests that need a request to stay pending call
// StartService(0), which starts no verifier, change the database or send more requests, and only
// then call StartVerifier.
class SharedLevelServiceTest : public BoardFixture {
protected:
    /// The request that publishes the fixture's level, flown to its door by the game (id and name added).
    static std::string MadeFlight(const std::string& id, const std::string& name = "Ada") {
        // Kept for the whole process, because recording means flying the level with the server
        // binary. The first call pays for that, and later calls only put another id and name into
        // the same text, so two requests from here carry the same code, ticks and trace.
        static std::string flown;
        if (flown.empty()) {
            ov::test::TempDir scratch;
            // The request is the last line of the command's standard output; its error output is
            // dropped so that it cannot mix in. With no output at all the text becomes "{}", which
            // is not empty, so the recording is not tried again and the tests fail on the fields
            // they miss.
            const ov::test::RunResult r =
                ov::test::RunCommand("'" + std::string(ORVANTIS_SERVER_BINARY) + "' record made '" +
                                     (kRepo / "tests/server/fixtures/made-level.drive").string() + "' --scratch '" +
                                     scratch.path().string() + "' 2>/dev/null");
            EXPECT_EQ(r.exitStatus, 0) << "the made level's flight did not reach its door";
            flown = r.lines.empty() ? "{}" : r.lines.back();
        }
        return WithIdAndName(flown, id, name);
    }
    /// The same request for the fixture's level under another NAME (so another code).
    static std::string Renamed(const std::string& request, const std::string& name) {
        std::string error;
        // The level is decoded, renamed and encoded again rather than edited as text, since the
        // name is part of the code. Trace and ticks stay as recorded: a name changes nothing in
        // the layout, so the creator's flight still reaches the door. A code that does not decode
        // fails the test, and the request comes back unchanged.
        std::optional<MadeLevel> level =
            MadeLevelCode::Decode(ov::JsonDocument::Parse(request).Root().Get("code").AsString(), error);
        EXPECT_TRUE(level) << error;
        if (!level) return request;
        level->name = name;
        // With puts its value into the JSON as it stands, so a string has to bring its own quotes
        // while a number, such as 999999, is passed bare.
        return With(request, "code", "\"" + MadeLevelCode::Encode(*level) + "\"");
    }
    /// Waits until the caller's request ID to publish has a verdict; its state.
    ov::JsonDocument PublishVerdict(const std::string& id, const std::string& player = kPlayerA) {
        // Generous: a verdict on a loaded two-core machine under the sanitizers takes seconds.
        for (int i = 0; i < 2400; ++i) {
            // 2400 tries with 50 ms between them give at least two minutes. A reply other than 200
            // counts as no verdict yet and is asked again. When the tries run out the state is
            // "timeout", which equals neither "accepted" nor "refused", so the caller's own check
            // fails and shows it.
            Reply r = Request("GET", "/v1/made/requests/" + id + "/state", {}, player);
            if (r.status == 200 && r.body.Root().Get("state").AsString() != "pending") return std::move(r.body);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ov::JsonDocument::Parse("{\"state\":\"timeout\"}");
    }
    /// Publishes REQUEST and waits for its verdict; the level's id, 0 when refused.
    long long Publish(const std::string& request, const std::string& player = kPlayerA) {
        const Reply sent = Request("POST", "/v1/made", request, player);
        // 202 means the request was queued for a verifier; 200 is the answer for a code that is
        // already published. Both lead to a verdict under the request's id. The checks here do not
        // stop the test, so a caller that needs the level must assert that the id is above 0.
        EXPECT_TRUE(sent.status == 202 || sent.status == 200) << sent.status << " " << sent.body.Root().Dump();
        const std::string id = ov::JsonDocument::Parse(request).Root().Get("id").AsString();
        const ov::JsonDocument verdict = PublishVerdict(id, player);
        EXPECT_EQ(verdict.Root().Get("state").AsString(), "accepted") << verdict.Root().Dump();
        return verdict.Root().Get("level").AsInteger();
    }
    /// A run on the published level ID as the game submits it: the creator's flight flown again.
    static std::string RunOn(long long level, const std::string& flight, const std::string& id,
                             const std::string& name) {
        std::string error;
        const std::string code = ov::JsonDocument::Parse(flight).Root().Get("code").AsString();
        // LEVEL is the id from the listing, and the run carries it on top of SharedLevelBase, the
        // number the boards use. The hash comes from the code inside FLIGHT and not from LEVEL, so
        // a flight of one level paired with the id of another gives a run whose hash does not
        // match.
        return "{\"id\":\"" + id + "\",\"name\":\"" + name +
               "\",\"level\":" + std::to_string(GameDefine::SharedLevelBase + level) +
               ",\"ticks\":" + Field(flight, "ticks") + ",\"shield\":false,\"version\":" + Field(flight, "version") +
               ",\"levelHash\":\"" + LevelContent::HashOf(code) + "\",\"trace\":" + Field(flight, "trace") + "}";
    }
    // Counts whole tables, so it only holds in a test where no level was accepted before.
    // Publications are left out: a request that a verifier refused has still been taken in, and
    // the test that expects none counts them itself.
    void ExpectNothingStored() {
        EXPECT_EQ(Count("SELECT count(*) FROM made_levels"), 0);
        EXPECT_EQ(Count("SELECT count(*) FROM runs"), 0);
        EXPECT_EQ(Count("SELECT count(*) FROM best_runs"), 0);
    }
};

TEST_F(SharedLevelServiceTest, APublishedLevelIsVerifiedListedAndServedOnce) {
    StartService(1);
    const std::string request = MadeFlight("publish-0001");
    const long long id = Publish(request);
    ASSERT_GT(id, 0);

    // An empty player sends the request without a player key: the listing, a single level and its
    // board can be read by anyone, while publishing without a key is answered with 401.
    const Reply listed = Request("GET", "/v1/made", {}, "");
    ASSERT_EQ(listed.status, 200);
    ASSERT_EQ(listed.body.Root().Get("levels").Size(), 1u);
    const ov::JsonView level = listed.body.Root().Get("levels").At(0);
    EXPECT_EQ(level.Get("id").AsInteger(), id);
    EXPECT_EQ(level.Get("name").AsString(), "Spike Walk");
    EXPECT_EQ(level.Get("creator").AsString(), "Ada");
    EXPECT_EQ(level.Get("world").AsInteger(), 2);
    EXPECT_EQ(level.Get("plays").AsInteger(), 1) << "the creator's verified flight is the first play";
    // Dump and Field both give the value as JSON text, so the two compare directly. The best time
    // equals the claimed ticks because the creator's flight is the only run so far.
    EXPECT_EQ(level.Get("best").Dump(), Field(request, "ticks"));
    EXPECT_FALSE(listed.body.Root().Get("more").AsBool());

    const Reply one = Request("GET", "/v1/made/" + std::to_string(id), {}, "");
    ASSERT_EQ(one.status, 200);
    EXPECT_EQ(one.body.Root().Get("code").Dump(), Field(request, "code"));
    EXPECT_EQ(one.body.Root().Get("level").AsInteger(), GameDefine::SharedLevelBase + id);
    // The creator's flight heads the level's board, with the ghost its replay flew.
    const Reply top = Request("GET", "/v1/levels/" + std::to_string(GameDefine::SharedLevelBase + id) + "/top", {}, "");
    ASSERT_EQ(top.body.Root().Get("rows").Size(), 1u);
    EXPECT_EQ(top.body.Root().Get("rows").At(0).Get("name").AsString(), "Ada");

    // The same code again, from its creator under a new request id and from someone else: the
    // same level, stored once.
    const Reply again = Request("POST", "/v1/made", MadeFlight("publish-0002"));
    EXPECT_EQ(again.status, 200);
    // The level comes back in the reply to the POST itself, with no verdict to wait for, as the
    // code is already published. The request ids differ, yet no second publication is recorded,
    // which the count of 1 after three requests shows.
    EXPECT_EQ(again.body.Root().Get("level").AsInteger(), id);
    const Reply other = Request("POST", "/v1/made", MadeFlight("publish-0003", "Bea"), kPlayerB);
    EXPECT_EQ(other.body.Root().Get("level").AsInteger(), id);
    EXPECT_EQ(Count("SELECT count(*) FROM made_levels"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM publications"), 1);
}

TEST_F(SharedLevelServiceTest, TheSameLevelSentTwiceBeforeItIsJudgedIsOneLevelWithOnePlay) {
    // With no verifier running, neither request can find the level already published, so both are
    // queued with 202. The verifier started afterwards has to join them: both are accepted with
    // the same level id, and the one flight is counted once.
    StartService(0);
    ASSERT_EQ(Request("POST", "/v1/made", MadeFlight("twice-0001")).status, 202);
    ASSERT_EQ(Request("POST", "/v1/made", MadeFlight("twice-0002")).status, 202) << "a resend under a new id";
    Child& verifier = StartVerifier();
    const ov::JsonDocument first = PublishVerdict("twice-0001"), second = PublishVerdict("twice-0002");
    ASSERT_EQ(first.Root().Get("state").AsString(), "accepted");
    ASSERT_EQ(second.Root().Get("state").AsString(), "accepted");
    EXPECT_EQ(first.Root().Get("level").AsInteger(), second.Root().Get("level").AsInteger());
    // Stopped before counting, so no verifier is still at work on the tables being read.
    verifier.Stop(SIGTERM);
    EXPECT_EQ(Count("SELECT count(*) FROM made_levels"), 1);
    EXPECT_EQ(Count("SELECT plays FROM made_levels"), 1) << "the creator's one flight is one play";
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), 1);
}

TEST_F(SharedLevelServiceTest, RefusedLevelsAreNamedWithTheirReasonAndNothingOfThemIsStored) {
    StartService(0);
    // No verifier runs in this test, so each refusal below comes straight from the POST. A case
    // replaces one field of this request and leaves the others as recorded, so the reason found
    // must belong to that field.
    const std::string honest = MadeFlight("refuse-0000");
    MadeLevel blocked = MadeLevel::New(1);
    blocked.name = "Blocked";
    MadePiece wall = MadePiece::Make(PieceKind::Wall, {5, -0.8f});
    wall.SetSetting("height", 7.8f);
    // The wall is sections[0].pieces[0] here and "section 1, piece 1" in the refusal, which counts
    // from one.
    blocked.sections[0].pieces.push_back(wall);
    std::string damaged = ov::JsonDocument::Parse(honest).Root().Get("code").AsString();
    // Index 12 lies past the five characters of "ORV1-", so the prefix stays whole and the damage
    // is in the body. Choosing between A and B makes sure the character really changes, even when
    // it was an A before.
    damaged[12] = damaged[12] == 'A' ? 'B' : 'A';
    MadeLevel unnamed = MadeLevel::New(1);

    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* reason;  // a part of the refusal
    };
    const std::vector<Case> cases = {
        {"a fairness rule broken", With(honest, "code", "\"" + MadeLevelCode::Encode(blocked) + "\""), 422,
         "fairness rule way-through (section 1, piece 1)"},
        {"a damaged code", With(honest, "code", "\"" + damaged + "\""), 422, "the level's code cannot be read"},
        {"a code that is no code", With(honest, "code", "\"hello\""), 422, "the level's code cannot be read"},
        {"a code of the wrong type", With(honest, "code", "[1,2,3]"), 422, "\"code\" has the wrong type"},
        {"a huge code", With(honest, "code", "\"ORV1-" + std::string(70000, 'A') + "\""), 413, "too large"},
        {"no name", With(honest, "code", "\"" + MadeLevelCode::Encode(unnamed) + "\""), 422, "needs a name"},
        {"a trace that cannot be read", With(honest, "trace", "\"h1 x9\""), 422, "the flight's trace cannot be read"},
        {"a time beyond the level", With(honest, "ticks", "999999"), 422, "outside what the level allows"},
        {"another version", With(honest, "version", "\"0.9\""), 422, "update the game"},
    };
    for (const Case& c : cases) {
        // All the cases share the id refuse-0000. A refused request is not recorded, so the id
        // stays free for the next one, and the count of publications after the loop confirms it.
        const Reply r = Request("POST", "/v1/made", c.body);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_NE(r.body.Root().Get("error").AsString().find(c.reason), std::string::npos)
            << c.what << ": " << r.body.Root().Dump();
    }
    EXPECT_EQ(Count("SELECT count(*) FROM publications"), 0);
    EXPECT_EQ(Request("POST", "/v1/made", honest, "").status, 401) << "no player key";
    ExpectNothingStored();
}

TEST_F(SharedLevelServiceTest, ALevelTheVerifierCannotProveLeavesNoLevel) {
    StartService(1);
    const std::string honest = MadeFlight("flight-0000");
    const int ticks = std::stoi(Field(honest, "ticks"));
    // Makes a piece of the given kind and then sets only the named settings; the others keep what
    // Make gave them. The level lambda below puts such pieces into the first section and returns
    // the code already in quotes, ready for With.
    auto piece = [](PieceKind kind, ov::Vec2 at, std::vector<std::pair<const char*, float>> settings) {
        MadePiece p = MadePiece::Make(kind, at);
        for (const auto& [name, value] : settings) p.SetSetting(name, value);
        return p;
    };
    auto level = [](const char* name, std::vector<MadePiece> pieces) {
        MadeLevel l = MadeLevel::New(1);
        l.name = name;
        l.sections[0].pieces = std::move(pieces);
        return "\"" + MadeLevelCode::Encode(l) + "\"";
    };
    // A gate across the corridor that is on whenever the robot can be at it; a wall over the way
    // out of the door (a shipped levels' rule the editor's own let pass). Both keep the editor's
    // rules, so they pass the API and are refused by the verifier.
    const std::string gate =
        level("Gate",
              {piece(PieceKind::Wall, {6, 2.5f}, {{"width", 0.6f}, {"height", 1}}),
               piece(PieceKind::LaserGate, {2, -0.8f}, {{"length", 7.8f}, {"period", 2}, {"on", 1}, {"phase", 1.9f}})});
    const std::string door = level("Door", {piece(PieceKind::Wall, {9.4f, 1.4f}, {{"width", 1}, {"height", 1}})});
    struct Case {
        const char* what;
        std::string body;
        const char* reason;
    };
    // Each case needs an id of its own, because its request is taken in and its verdict is looked
    // up by that id. The second case leaves the trace alone and claims ticks - 1, so the replay
    // reaches the door one tick later than claimed.
    const std::vector<Case> cases = {
        {"a trace cut short of the door", With(MadeFlight("flight-0001"), "trace", "\"h1 r8 h9 r8\""),
         "the creator's flight was not confirmed"},
        {"a time one tick better than flown", With(MadeFlight("flight-0002"), "ticks", std::to_string(ticks - 1)),
         "not at the claimed"},
        {"a level the solver finds no way through", With(MadeFlight("flight-0003"), "code", gate),
         "the solver found no way to the door: the furthest try ended in section 1"},
        {"a shipped levels' rule broken", With(MadeFlight("flight-0004"), "code", door), "fairness rule door-exit"},
    };
    for (const Case& c : cases) {
        // 202 is part of the proof: the request got past the checks made on posting, so the
        // refusal that follows is the verifier's.
        ASSERT_EQ(Request("POST", "/v1/made", c.body).status, 202) << c.what;
        const std::string id = ov::JsonDocument::Parse(c.body).Root().Get("id").AsString();
        const ov::JsonDocument verdict = PublishVerdict(id);
        EXPECT_EQ(verdict.Root().Get("state").AsString(), "refused") << c.what;
        EXPECT_NE(verdict.Root().Get("reason").AsString().find(c.reason), std::string::npos)
            << c.what << ": " << verdict.Root().Dump();
    }
    ExpectNothingStored();
    // The creator's flight of a refused level must not be left waiting as a run to verify either.
    EXPECT_EQ(Count("SELECT count(*) FROM submissions"), 0);
    EXPECT_EQ(Request("GET", "/v1/made", {}, "").body.Root().Get("levels").Size(), 0u);
}

TEST_F(SharedLevelServiceTest, ALevelWhoseFlightKeepsStoppingTheVerifierIsRefusedAfterItsTries) {
    // As a verifier that died flying it would leave it: taken up kMaxAttempts times already.
    StartService(0);
    const std::string honest = MadeFlight("tries-0001");
    ASSERT_EQ(Request("POST", "/v1/made", honest).status, 202);
    PgConnection db(conninfo_);
    // Needs no WHERE, as the request just sent is the only job. It must happen before
    // StartVerifier, or the verifier could judge the honest request and accept it. With its tries
    // used up, the same request is refused and its job removed.
    db.Exec("UPDATE publication_jobs SET attempts = $1", {std::to_string(Verifier::kMaxAttempts)});
    Child& verifier = StartVerifier();
    const ov::JsonDocument verdict = PublishVerdict("tries-0001");
    EXPECT_EQ(verdict.Root().Get("state").AsString(), "refused");
    EXPECT_NE(verdict.Root().Get("reason").AsString().find("could not be judged"), std::string::npos)
        << verdict.Root().Dump();
    verifier.Stop(SIGTERM);
    ExpectNothingStored();
    EXPECT_EQ(Count("SELECT count(*) FROM publication_jobs"), 0);
}

TEST_F(SharedLevelServiceTest, LevelsPublishedAtOnceAreEachTakenUpByOneVerifier) {
    // The rate is raised so that twelve requests from one player are not answered with 429. Three
    // verifiers then compete for the jobs. If merely looking at a job another one holds used up a
    // try, some levels could run out of tries and be refused.
    StartService(3, {"--publish-rate", "1000"});
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        const std::string id = "many-" + std::to_string(1000 + i);
        // Every request gets its own level name, "Many 0" to "Many 11", and so its own code. Under
        // one name they would all be the same level and the final count would be 1.
        ASSERT_EQ(Request("POST", "/v1/made", Renamed(MadeFlight(id), "Many " + std::to_string(i))).status, 202);
    }
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(PublishVerdict("many-" + std::to_string(1000 + i)).Root().Get("state").AsString(), "accepted")
            << "a verifier looking while another works is no try of its own";
    EXPECT_EQ(Count("SELECT count(*) FROM made_levels"), count);
}

TEST_F(SharedLevelServiceTest, ARequestAnotherVerifierTookUpWaitsForItsLeaseToRunOut) {
    // No verifier runs while the lease is planted, so none can take the request up first.
    StartService(0);
    ASSERT_EQ(Request("POST", "/v1/made", MadeFlight("leased-0001")).status, 202);
    PgConnection db(conninfo_);
    // A time an hour ahead keeps the lease from running out during the test, however slow the
    // machine. The 600 ms below give the verifier time to look at the job and leave it alone.
    db.Exec("UPDATE publication_jobs SET taken_at = now() + interval '1 hour'");
    Child& verifier = StartVerifier();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Count("SELECT count(*) FROM publication_jobs"), 1) << "leased to a verifier at work";
    // One second more than the lease puts the job just past its end, without the test waiting for
    // it. The running verifier then takes it up, and the accepted verdict shows that the request
    // was not lost.
    db.Exec("UPDATE publication_jobs SET taken_at = now() - interval '" + std::to_string(Verifier::kLeaseSeconds + 1) +
            " seconds'");
    EXPECT_EQ(PublishVerdict("leased-0001").Root().Get("state").AsString(), "accepted");
    verifier.Stop(SIGTERM);
}

TEST_F(SharedLevelServiceTest, VerifiedRunsCountAsPlaysAndTheListingOrdersByThem) {
    StartService(1);
    const std::string flight = MadeFlight("plays-0001");
    const long long first = Publish(flight);
    const long long second = Publish(Renamed(MadeFlight("plays-0002"), "Spike Walk II"));
    // The later level must have the higher id, since the checks on the two orders below tell the
    // levels apart by id.
    ASSERT_GT(second, first);

    // Bea flies the first level as its creator did; a forged time is refused and counts nothing.
    ASSERT_EQ(Request("POST", "/v1/runs", RunOn(first, flight, "bea-run-01", "Bea"), kPlayerB).status, 202);
    EXPECT_EQ(Verdict("bea-run-01", kPlayerB).Root().Get("state").AsString(), "accepted");
    // The trace is untouched and only the claim is two ticks faster, so the POST still takes the
    // run in with 202 and it is the replay that refuses it.
    const std::string forged =
        With(RunOn(first, flight, "bea-run-02", "Bea"), "ticks", std::to_string(std::stoi(Field(flight, "ticks")) - 2));
    ASSERT_EQ(Request("POST", "/v1/runs", forged, kPlayerB).status, 202);
    EXPECT_EQ(Verdict("bea-run-02", kPlayerB).Root().Get("state").AsString(), "refused");
    // A run on a level that was never published, or flown on another layout, is refused at once.
    EXPECT_EQ(Request("POST", "/v1/runs", RunOn(second + 5, flight, "bea-run-03", "Bea"), kPlayerB).status, 422);
    // The two levels differ only in name, but the hash is taken from the code, which holds the
    // name, so the hash of one does not fit the other.
    EXPECT_EQ(Request("POST", "/v1/runs", RunOn(second, flight, "bea-run-04", "Bea"), kPlayerB).status, 422)
        << "the first level's hash on the second";

    const Reply played = Request("GET", "/v1/made?order=played", {}, "");
    ASSERT_EQ(played.body.Root().Get("levels").Size(), 2u);
    // The first level has two plays, the creator's and Bea's, and the second has one, so it leads
    // by plays although it is older. The newest order gives the opposite result, so the two orders
    // cannot be mistaken for each other.
    EXPECT_EQ(played.body.Root().Get("levels").At(0).Get("id").AsInteger(), first);
    EXPECT_EQ(played.body.Root().Get("levels").At(0).Get("plays").AsInteger(), 2);
    EXPECT_EQ(played.body.Root().Get("levels").At(1).Get("plays").AsInteger(), 1);
    const Reply newest = Request("GET", "/v1/made?order=newest", {}, "");
    EXPECT_EQ(newest.body.Root().Get("levels").At(0).Get("id").AsInteger(), second);
    const Reply board =
        Request("GET", "/v1/levels/" + std::to_string(GameDefine::SharedLevelBase + first) + "/top", {}, "");
    EXPECT_EQ(board.body.Root().Get("rows").Size(), 2u) << "the creator and Bea";
}

TEST_F(SharedLevelServiceTest, TheBestTimeIsTheFastestVerifiedRunWithoutAShield) {
    StartService(0);
    PgConnection db(conninfo_);
    db.Exec("INSERT INTO players (id, secret_hash, display_name) VALUES (1, '\\x01', 'Ada')");
    db.Exec(
        "INSERT INTO made_levels (code_hash, code, content_hash, creator_id, name, world, sections) "
        "VALUES ('\\x02', 'ORV1-x', '0', 1, 'Made', 1, 1)");
    const long long id = Count("SELECT id FROM made_levels");
    struct Run {
        int ticks;
        bool easy;
        int best;  // afterwards
    };
    // The best goes from nothing to 300, stays there at 320, drops to 250, and stays at 250 for
    // the run of 100 because that one is marked easy. All four still count, so plays rises by one
    // each time.
    const std::vector<Run> runs = {{300, false, 300}, {320, false, 300}, {250, false, 250}, {100, true, 250}};
    for (size_t i = 0; i < runs.size(); ++i) {
        PublishedLevels::CountRun(db, static_cast<int>(GameDefine::SharedLevelBase + id), runs[i].easy, runs[i].ticks);
        EXPECT_EQ(Count("SELECT best_ticks FROM made_levels"), runs[i].best) << "after run " << i;
        EXPECT_EQ(Count("SELECT plays FROM made_levels"), static_cast<long long>(i + 1));
    }
    // Ten ticks would beat the best time if level 7 were taken for a made level; the plays must
    // stay at 4.
    PublishedLevels::CountRun(db, 7, false, 10);
    EXPECT_EQ(Count("SELECT plays FROM made_levels"), 4) << "a run of the fifty counts on no made level";
}

TEST_F(SharedLevelServiceTest, TheListingChecksItsBoundsAndPublishingItsRate) {
    StartService(0, {"--publish-rate", "4"});
    // The pages end at 999, which is answered even though there are no levels, while 1000 is
    // refused. An id of eleven digits is simply not found. The board of 1000077 answers 200
    // although no level 77 is published, whereas 999999 is no board at all.
    const std::vector<std::pair<std::string, int>> asks = {
        {"/v1/made?order=oldest", 400}, {"/v1/made?page=-1", 400},       {"/v1/made?page=1000", 400},
        {"/v1/made?page=abc", 400},     {"/v1/made?page=999", 200},      {"/v1/made/77", 404},
        {"/v1/made/12345678901", 404},  {"/v1/levels/1000077/top", 200}, {"/v1/levels/999999/top", 404},
    };
    for (const auto& [path, status] : asks) EXPECT_EQ(Request("GET", path, {}, "").status, status) << path;
    // A burst of one an hour: the second request waits, whatever it holds.
    EXPECT_EQ(Request("POST", "/v1/made", MadeFlight("rate-00001")).status, 202);
    // Renamed, so this is a new level and not a resend of the first; the 429 comes from the rate
    // alone.
    EXPECT_EQ(Request("POST", "/v1/made", Renamed(MadeFlight("rate-00002"), "Other")).status, 429);
}

}  // namespace
}  // namespace board::test
