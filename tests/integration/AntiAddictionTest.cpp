// The anti-addiction scheme end to end, headless on the game's own scene: the heartbeat while a
// player is logged in, the service's verdicts as the game logs and carries them out, and the
// rules for minors and guests on the service clock.
#include <gtest/gtest.h>

#include "IdentityFixture.h"
#include "engine/Engine.h"
#include "services/ServiceClock.h"
#include "text/Localization.h"
#include "ui/Text.h"

namespace ov::test {
namespace {

class AntiAddictionTest : public IdentityFixture {
protected:
    // Unscaled engine time, in seconds; the tests below measure their waits from it.
    double Now() { return engine().time().unscaledTime; }
};

TEST_F(AntiAddictionTest, NobodyLoggedInMeansNoHeartbeatEver) {
    // Ten minutes is more than twice the 250 s wait, so a beat sent by a timer alone would have
    // shown.
    Run("seconds 600");
    EXPECT_TRUE(CallsNamed("heartbeat").empty());
    EXPECT_FALSE(Gamemanager::Instance()->AntiAddictionApiGo->GetComponent<AntiAddictionController>()->flag);
}

TEST_F(AntiAddictionTest, ALoginDuringTheWaitIsHeardOnlyWhenItEnds) {
    // The first launch's guest sent a beat at its login, a second ago; the routine waits 250 s.
    Run("service identity login adult");
    // About 249 s of the wait are left at the login. After 200 s it still runs; 60 s more take the
    // time past its end, where the one beat goes out.
    Run("seconds 200");
    EXPECT_TRUE(CallsNamed("heartbeat").empty());
    Run("seconds 60");
    EXPECT_EQ(CallsNamed("heartbeat").size(), 1u);
}

TEST_F(AntiAddictionTest, HeartbeatsGoOutAtLoginThenEvery250Seconds) {
    Run("seconds 250");  // the first launch's guest left the routine in a 250 s wait
    Run("service identity login adult");
    // All rows are measured from this moment, not from each other.
    const double login = Now();
    // Checked at these times after the login: the number of beats sent so far.
    struct Row {
        // The pairs sit close around 250 s and 500 s, just before and just after a beat is due, so
        // an interval slightly too short or too long is caught.
        double after;
        size_t beats;
    } rows[] = {{0.05, 1}, {249.9, 1}, {250.1, 2}, {499.9, 2}, {500.1, 3}, {600, 3}};
    for (const Row& row : rows) {
        // Runs only the time still missing to the row's moment. Any overshoot of an earlier row is
        // thus subtracted and does not add up over the six rows.
        Run("seconds " + std::to_string(login + row.after - Now()));
        EXPECT_EQ(CallsNamed("heartbeat").size(), row.beats) << "at +" << row.after << " s";
    }
    const auto beats = CallsNamed("heartbeat");
    ASSERT_EQ(beats.size(), 3u);
    for (size_t i = 0; i < beats.size(); ++i) {
        // Each beat carries the same two arguments, also the first one, which goes out at the
        // login.
        EXPECT_EQ(beats[i].args, (std::vector<std::string>{"continue beat", "300"}));
        // 250 s apart on the service clock, to within a frame.
        if (i > 0) {
            EXPECT_NEAR(double(beats[i].unixMillis - beats[i - 1].unixMillis), 250000.0, 10.0);
        }
    }
    // The first beat follows the login within 20 ms, without a wait before it.
    EXPECT_LT(double(beats[0].unixMillis - CallsNamed("login").back().unixMillis), 20.0);
    // The service counted the play time from them.
    EXPECT_NEAR(double(service().PlayedSeconds()), 600.0, 1.0);
}

TEST_F(AntiAddictionTest, ALogoutDuringTheWaitFallsBackToCheckingEveryFrame) {
    Run("seconds 250");  // the first launch's guest left the routine in a 250 s wait
    Run("service identity login adult");
    Run("seconds 100");
    Run("service identity logout");
    Run("seconds 300");  // the wait ends at +250 and finds nobody
    // 400 s after the login there is still only the first beat. The one due at 250 s was not sent,
    // and with nobody logged in no new wait was begun.
    EXPECT_EQ(CallsNamed("heartbeat").size(), 1u);
    Run("service identity login guest");
    Frames(1);
    EXPECT_EQ(CallsNamed("heartbeat").size(), 2u);  // the next frame's check sees the login
}

TEST_F(AntiAddictionTest, JudgeTimeLogsHoursMinutesAndSecondsWithZerosWritten) {
    struct Row {
        // Worked through for 3725: 1 hour takes 3600, 2 minutes take 120 and 5 seconds remain. For
        // 90061 the hours run on to 25, as there is no unit for days.
        int duration;
        const char* line;
    } rows[] = {
        {59, "current play time: 0h0min59s"},   {3600, "current play time: 1h0min0s"},
        {3725, "current play time: 1h2min5s"},  {0, "current play time: 0h0min0s"},
        {90061, "current play time: 25h1min1s"},
    };
    for (const Row& row : rows) {
        Run("service antiaddiction judge-time " + std::to_string(row.duration));
        EXPECT_TRUE(HasRun(LogLines(), {"OnJudgeTime", row.line})) << row.duration;
    }
}

TEST_F(AntiAddictionTest, JudgePayLogsTheAgeBracketOfTheCode) {
    struct Row {
        // The code is the lower bound of its bracket, except that 1 stands for the youngest and -1
        // for an unknown age. The codes 0 and 99 name no bracket and are logged like 18.
        int code;
        const char* bracket;
    } rows[] = {
        {1, "user's age is in [0,8)"},          {8, "user's age is in [8,16)"},
        {16, "user's age is in [16,18)"},       {-1, "user's age is unknown."},
        {18, "user's age is in more than 18"},  {0, "user's age is in more than 18"},
        {99, "user's age is in more than 18"},
    };
    for (const Row& row : rows) {
        Run("service antiaddiction judge-pay " + std::to_string(row.code));
        // Taken once and kept, because both the check and its failure message need the same lines.
        const auto lines = LogLines();
        EXPECT_TRUE(HasRun(lines, {"OnPayAmount", "age:" + std::to_string(row.code), row.bracket}))
            << row.code << "\n" << Joined(lines);
    }
}

TEST_F(AntiAddictionTest, JudgePayAsksTheServiceWhichAnswersWithThePlayersBracket) {
    struct Row {
        const char* login;
        // The service turns an age into its bracket's code: 7 gives 1, 12 gives 8, and 17 gives
        // 16. A guest has no known age and gives -1.
        int code;
    } rows[] = {{"minor 7", 1}, {"minor 12", 8}, {"minor 17", 16}, {"adult 18", 18}, {"guest", -1}};
    // Called directly here, so the question starts in the game and the answer comes back through
    // the service.
    AntiAddictionController* controller =
        Gamemanager::Instance()->AntiAddictionApiGo->GetComponent<AntiAddictionController>();
    for (const Row& row : rows) {
        Run(std::string("service identity login ") + row.login);
        // Discards what the login logged, so that the check below sees only the lines of JudgePay.
        LogLines();
        controller->JudgePay();
        EXPECT_TRUE(HasRun(LogLines(), {"OnPayAmount", "age:" + std::to_string(row.code)})) << row.login;
        EXPECT_EQ(CallsNamed("judge-pay").back().args, std::vector<std::string>{""});
    }
}

TEST_F(AntiAddictionTest, MessagesAreLoggedAndNothingElse) {
    Run("service antiaddiction message \"Title A\" \"Some text\" \"ctx\"");
    EXPECT_TRUE(HasRun(LogLines(), {"OnMessage", "title:Title A", "msg:Some text", "context:ctx"}));
    // A message opens no notice and, as the next line checks, causes no report.
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_TRUE(CallsNamed("report").empty());
}

TEST_F(AntiAddictionTest, InstructionsOfEachTypeShowTheNoticeAndEnforceTypesTwoAndThree) {
    struct Row {
        int type;
        const char* msg;
        const char* shown;
        bool enforced;
        const char* language = "English";
    } rows[] = {
        {1, "Five minutes left", "Five minutes left", false},
        {2, "Time is up", "Time is up", true},
        // Without a message the game's own real-name notice, in Chinese as the rules word it, or
        // in English for every other language, as the service's notices are.
        {3, "", AntiAddictionController::kRealNameNotice, true, "Chinese"},
        {3, "", AntiAddictionController::kRealNameNoticeEnglish, true, "French"},
        {3, "Register now", "Register now", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " \"" + row.msg + "\" " + row.language);
        Relaunch();
        Engine::Get().Find<Localization>()->SetLanguage(row.language);
        Run("service identity login adult");
        Run("service clock 2026-12-25T20:10:00+08:00");
        const int64_t expectedMillis = ServiceClock::Parse("2026-12-25T20:10:00+08:00")->first;
        Run("service antiaddiction instruction " + std::to_string(row.type) + " \"Notice\" \"" + row.msg +
            "\" \"content\" \"T-" + std::to_string(row.type) + "\" \"rule-x\"");
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(NoticeText("title"), "Notice");
        EXPECT_EQ(NoticeText("content"), row.shown);
        EXPECT_EQ(Notice()->curType, row.type);
        const auto lines = LogLines();
        const auto reports = CallsNamed("report");
        const auto popups = CallsNamed("popup");
        if (row.enforced) {
            EXPECT_TRUE(HasRun(lines, {"OnKickOff", "traceId:T-" + std::to_string(row.type), "ruleName:rule-x"}));
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].args[0], "T-" + std::to_string(row.type));
            EXPECT_EQ(reports[0].args[1], "rule-x");
            EXPECT_NEAR(std::stod(reports[0].args[2]), double(expectedMillis), 20.0);
            EXPECT_EQ(reports[0].args[3], "ReportExecution");
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].args[0], "用户将被强制下线");
            EXPECT_TRUE(Exists("AntiAddictionApi/PopupCanvas/Popup"));
        } else {
            EXPECT_FALSE(HasRun(lines, {"OnKickOff"}));
            EXPECT_TRUE(reports.empty());
            EXPECT_TRUE(popups.empty());
        }
        // Not quit before the player confirms.
        EXPECT_FALSE(engine().QuitRequested());
        Click("UICanvas/UIAntiAddictionTips/Panel/Button");
        EXPECT_EQ(engine().QuitRequested(), row.enforced);
        EXPECT_EQ(Notice() != nullptr, row.enforced);
    }
}

TEST_F(AntiAddictionTest, AKickOffReportsAndHoldsItsPopupUntilConfirmedOrAFewSecondsPassThenQuits) {
    struct Case {
        const char* name;
        const char* answer;  // driver command that answers the popup, or null to wait
        double quitsAfter;   // seconds after the kick-off
    } cases[] = {
        {"confirmed by a click", "click NativeAlert/Panel/OkBtn", 1},
        {"confirmed by Enter", "key enter", 1},
        {"confirmed by the pad's B", "pad b", 1},
        {"left alone", nullptr, AntiAddictionController::kKickOffSeconds},
        {"torn down by something else", "destroy", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Run("service identity login minor");
        Run("service clock 2026-12-26T20:30:00+08:00");
        Run("events");
        const JsonDocument answer = Run("service antiaddiction kickoff \"TR-9\" \"kick_rule\"");
        // The command's answer tells what it caused: the report and the popup.
        const std::string caused = answer.Root().Get("caused").Dump();
        EXPECT_NE(caused.find("identity report"), std::string::npos) << caused;
        EXPECT_NE(caused.find("用户将被强制下线"), std::string::npos) << caused;
        EXPECT_TRUE(HasRun(LogLines(), {"OnKickOff", "traceId:TR-9", "ruleName:kick_rule"}));
        const auto reports = CallsNamed("report");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].args[1], "kick_rule");
        EXPECT_NEAR(std::stod(reports[0].args[2]), double(ServiceClock::Parse("2026-12-26T20:30:00+08:00")->first),
                    20.0);
        ASSERT_EQ(CallsNamed("popup").size(), 1u);
        EXPECT_EQ(Notice(), nullptr) << "a kick-off is no notice of the game's";
        // The popup stays, over everything, and the game has not quit yet.
        Run("seconds " + std::to_string(c.quitsAfter - 0.2));
        EXPECT_FALSE(engine().QuitRequested());
        ASSERT_TRUE(Exists("NativeAlert/Panel/OkBtn"));
        EXPECT_EQ(engine().scene().Find("NativeAlert/Panel/Message")->GetComponent<Text>()->text, "用户将被强制下线");
        if (c.answer && std::string(c.answer) == "destroy") {
            engine().scene().Destroy(engine().scene().Find("NativeAlert"));
            Frames(1);
        } else if (c.answer) {
            Run(c.answer);
        } else {
            Run("seconds 0.4");
        }
        EXPECT_TRUE(engine().QuitRequested());
    }
    // The forced log-out holds at the next launch: the login is asked for again.
    Relaunch();
    EXPECT_FALSE(service().IsLoggedIn());
    EXPECT_TRUE(Exists("UserAuthPrefab/Main Canvas/UseAuthBG/LoginPanel"));
}

TEST_F(AntiAddictionTest, TheServiceEventsNeedTheAntiAddictionObject) {
    // From here on the service has nobody to deliver its events to, and the commands below must
    // say so.
    Gamemanager::Instance()->SetPipl(false);
    Frames(2);
    // One command for each kind of event, with arguments that are accepted while the object
    // exists.
    for (const char* command : {"service antiaddiction judge-time 5", "service antiaddiction judge-pay 8",
                                "service antiaddiction kickoff \"a\" \"b\"",
                                "service antiaddiction message \"a\" \"b\" \"c\"",
                                "service antiaddiction instruction 1 \"a\" \"b\""}) {
        // Try and not Run, because a refusal is the expected answer here.
        const JsonDocument answer = Try(command);
        EXPECT_FALSE(answer.Root().Get("ok").AsBool()) << command;
    }
    // A kick-off is among the refused commands; it must not quit the game either.
    EXPECT_FALSE(engine().QuitRequested());
}

// --- the rules, judged by the service on its clock ---

TEST_F(AntiAddictionTest, AMinorPlaysOnlyTheEveningHourOfPlayDays) {
    struct Row {
        // The offset is part of the text: play days and hours are judged by the local time written
        // here.
        const char* clock;
        // Long enough to cross the row's limit where it has one: 20:54:50 and 30 s make 20:55:20,
        // past the notice at 20:55, and 20:59:50 and 15 s make 21:00:05.
        double play;          // seconds played after the login
        int type;             // the notice that comes, 0 for none
        const char* rule;
    } rows[] = {
        {"2026-12-25T20:10:00+08:00", 30, 0, ""},                       // Friday evening
        {"2026-10-07T20:10:00+08:00", 30, 0, ""},                       // a Wednesday, a public holiday
        {"2026-12-24T20:10:00+08:00", 1, 2, "minor_outside_hours"},     // Thursday
        {"2026-12-26T19:59:00+08:00", 1, 2, "minor_outside_hours"},     // Saturday, before eight
        {"2026-12-26T20:54:50+08:00", 30, 1, "minor_time_notice"},      // five minutes before nine
        {"2026-12-27T20:59:50+08:00", 15, 2, "minor_outside_hours"},    // nine o'clock comes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clock);
        Relaunch();
        // The clock is set before the login, because the service judges a minor from the login on.
        Run(std::string("service clock ") + row.clock);
        Run("service identity login minor");
        Run("seconds " + std::to_string(row.play));
        // Copied before the log-out below, so the checks see just what the play time brought.
        const auto instructions = CallsNamed("instruction");
        // The next row starts logged out, not judged on the machine's own clock at its launch.
        if (service().IsLoggedIn()) service().Logout();
        if (row.type == 0) {
            EXPECT_TRUE(instructions.empty());
            EXPECT_EQ(Notice(), nullptr);
            // Without an instruction there are no arguments to compare.
            continue;
        }
        ASSERT_FALSE(instructions.empty());
        // The last instruction counts: it is the one whose notice is on the screen.
        EXPECT_EQ(instructions.back().args[0], std::to_string(row.type));
        EXPECT_EQ(instructions.back().args[2], row.rule);
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(Notice()->curType, row.type);
        EXPECT_FALSE(NoticeText("content").empty());
        // The notice of type 1 only warns and is not reported; the forced log-out of type 2 is
        // reported once.
        EXPECT_EQ(CallsNamed("report").size(), row.type == 1 ? 0u : 1u);
    }
}

TEST_F(AntiAddictionTest, TheHolidayCalendarKnowsTheComingYearsAndSaysWhenADateLiesOutsideIt) {
    struct Row {
        const char* clock;  // a Wednesday evening each
        bool plays;
        bool outside;
    } rows[] = {
        {"2027-10-06T20:10:00+08:00", true, false},   // National Day week
        {"2028-01-26T20:10:00+08:00", true, false},   // the Spring Festival
        {"2028-03-08T20:10:00+08:00", false, false},  // an ordinary day of a covered year
        {"2029-10-03T20:10:00+08:00", false, true},   // no calendar for 2029
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clock);
        Relaunch();
        Run(std::string("service clock ") + row.clock);
        Run("service identity login minor");
        Run("seconds 2");
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(CallsNamed("instruction").empty(), row.plays);
        if (service().IsLoggedIn()) service().Logout();
        const std::string line =
            "holidays: " + std::string(row.clock).substr(0, 10) + " lies outside the holiday calendar";
        EXPECT_EQ(log.find(line) != std::string::npos, row.outside) << log;
        EXPECT_EQ(log.find(line) == std::string::npos ? std::string::npos : log.find(line, log.find(line) + 1),
                  std::string::npos)
            << "once, not every frame";
    }
}

TEST_F(AntiAddictionTest, TheMinorsNoticeComesOnceThenTheForcedLogOutAtNine) {
    // The steps of this test on the clock: 61 s lead to 20:55:01, 200 s more to 20:58:21 and the
    // last 100 s to 21:00:01.
    Run("service clock 2026-12-26T20:54:00+08:00");
    Run("service identity login minor");
    Run("seconds 61");
    ASSERT_EQ(CallsNamed("instruction").size(), 1u);
    Click("UICanvas/UIAntiAddictionTips/Panel/Button");  // type 1: closes, play goes on
    // After a warning the button closes the notice and the session goes on.
    EXPECT_EQ(Notice(), nullptr);
    Run("seconds 200");
    EXPECT_EQ(CallsNamed("instruction").size(), 1u);  // not repeated
    Run("seconds 100");                                // past 21:00
    const auto instructions = CallsNamed("instruction");
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_EQ(instructions[1].args[0], "2");
    Click("UICanvas/UIAntiAddictionTips/Panel/Button");
    // The same button now ends the game, since the open notice is of type 2.
    EXPECT_TRUE(engine().QuitRequested());
}

class GuestTrialTest : public AntiAddictionTest {
protected:
    void SetUp() override {
        // Set before the base class launches the game, so that every frame has this length from
        // the first. The 2400 s below take 4800 frames.
        frameDt_ = 0.5f;  // an hour of play in a few thousand frames
        AntiAddictionTest::SetUp();
        // The first launch's guest played a few seconds of the device's trial; this test's
        // trial starts whole.
        prefs().DeleteKey("OV_Identity_GuestSeconds");
    }
};

TEST_F(GuestTrialTest, TheTrialIsCountedAcrossLaunchesThenTheRealNameNoticeComes) {
    Run("service identity login guest");
    Run("seconds 2400");
    EXPECT_TRUE(CallsNamed("instruction").empty());
    EXPECT_NEAR(double(service().PlayedSeconds()), 2400.0, 2.0);

    Relaunch();  // the guest session and its 40 minutes come back, and count on from the launch
    ASSERT_TRUE(service().IsLoggedIn());
    EXPECT_EQ(service().Kind(), AccountKind::Guest);
    EXPECT_NEAR(double(service().PlayedSeconds()), 2400.0 + engine().time().unscaledTime, 2.0);
    EXPECT_FALSE(Exists("UserAuthPrefab/Main Canvas/UseAuthBG"));

    // Just short of 55 minutes in all: nothing yet; just past: the notice before the end.
    Run("seconds " + std::to_string(3300 - 3 - service().PlayedSeconds()));
    EXPECT_TRUE(CallsNamed("instruction").empty());
    Run("seconds 6");
    auto instructions = CallsNamed("instruction");
    ASSERT_EQ(instructions.size(), 1u);
    EXPECT_EQ(instructions[0].args[0], "1");
    Click("UICanvas/UIAntiAddictionTips/Panel/Button");

    Run("seconds 298");  // 60 minutes: the real-name notice with the default text
    instructions = CallsNamed("instruction");
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_EQ(instructions[1].args[0], "3");
    EXPECT_EQ(NoticeText("content"), AntiAddictionController::kRealNameNoticeEnglish);
    EXPECT_EQ(CallsNamed("report").size(), 1u);
    Click("UICanvas/UIAntiAddictionTips/Panel/Button");
    EXPECT_TRUE(engine().QuitRequested());

    // A guest again after the relaunch: the trial stays spent.
    Relaunch();
    EXPECT_FALSE(service().IsLoggedIn());
    Run("service identity login guest");
    Frames(2);
    instructions = CallsNamed("instruction");
    ASSERT_EQ(instructions.size(), 1u);
    EXPECT_EQ(instructions[0].args[0], "3");
}

}  // namespace
}  // namespace ov::test

namespace ov::test {
namespace {

TEST_F(AntiAddictionTest, HeartbeatsReportsAndPopupsShowInTheEventJournal) {
    // Lets the wait begun by the first launch's guest run out. Otherwise the login below would be
    // heard only when that wait ended.
    Run("seconds 250");
    Run("events");  // drained: what follows is this test's
    Run("service identity login adult");
    // The frame in which the routine sees the login and sends the beat; it has to come before the
    // instruction for the order expected below.
    Frames(1);
    Run("service clock 2026-12-25T20:10:00+08:00");
    Run("service antiaddiction instruction 2 \"T\" \"M\" \"C\" \"TR-1\" \"rule-1\"");
    const JsonDocument answer = Run("events");
    // Name and arguments of each event, in the order of the journal.
    std::vector<std::pair<std::string, std::vector<std::string>>> service;
    const JsonView events = answer.Root().Get("events");
    for (size_t i = 0; i < events.Size(); ++i) {
        const JsonView e = events.At(i);
        // Keeps service events whose name starts with "identity "; searching from position 0 makes
        // this a test of the prefix. Events of other kinds that the same actions record are passed
        // over.
        if (e.Get("kind").AsString() != "service" || e.Get("name").AsString().rfind("identity ", 0) != 0) continue;
        std::vector<std::string> args;
        for (size_t j = 0; j < e.Get("args").Size(); ++j) args.push_back(e.Get("args").At(j).AsString());
        service.emplace_back(e.Get("name").AsString(), args);
    }
    // Compared as text and without tolerance: the report must carry the very millisecond the clock
    // was set to.
    const std::string millis = std::to_string(ServiceClock::Parse("2026-12-25T20:10:00+08:00")->first);
    // The journal has to match from the login to the popup. The kick-off behind a type 2
    // instruction appears as the report and the popup, with the trace id and rule name passed on
    // unchanged.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"identity login", {"adult"}},
        {"identity heartbeat", {"continue beat", "300"}},
        {"identity judge-time", {"0"}},
        {"identity instruction", {"2", "TR-1", "rule-1"}},
        {"identity report", {"TR-1", "rule-1", millis, "ReportExecution"}},
        {"identity popup", {"用户将被强制下线"}},
    };
    // Compares whole lists, so a missing, doubled or misplaced event fails as much as a wrong
    // argument.
    EXPECT_EQ(service, expected);
}

}  // namespace
}  // namespace ov::test

namespace ov::test {
namespace {

// Each command breaks one rule: an unknown or missing word, a number or date that cannot be read,
// too few arguments, or an age that does not fit. An adult cannot be 12, a minor cannot be 18, and
// a guest takes no age at all.
TEST_F(AntiAddictionTest, TheDriversServiceCommandsRefuseWhatTheyCannotDo) {
    for (const char* command : {
             "service identity logout",  // nobody is logged in
             "service identity login child",
             "service identity login adult 12",
             "service identity login minor 18",
             "service identity login guest 5",
             "service identity",
             "service clock 2026-13-01T00:00:00Z",
             "service clock tomorrow",
             "service antiaddiction instruction x \"a\" \"b\"",
             "service antiaddiction instruction 1 \"a\"",
             "service antiaddiction judge-time soon",
             "service antiaddiction kickoff \"only one\"",
             "service antiaddiction nothing",
         }) {
        const JsonDocument answer = Try(command);
        EXPECT_FALSE(answer.Root().Get("ok").AsBool()) << command;
        // A refusal must also say why.
        EXPECT_FALSE(answer.Root().Get("error").AsString().empty()) << command;
    }
    // Checked after all of them: no refused command logged anyone in or asked for the end of the
    // game.
    EXPECT_FALSE(service().IsLoggedIn());
    EXPECT_FALSE(engine().QuitRequested());
}

TEST_F(AntiAddictionTest, ServiceStateTellsWhoIsLoggedInAndHowLongTheyPlayed) {
    // A Saturday within the minors' hour, so the row of the minor can play its 30 s without being
    // logged out.
    Run("service clock 2026-12-26T20:15:00+08:00");
    struct Row {
        const char* login;
        const char* account;
        // The same codes as the answers to judge-pay: -1 for a guest, and 16 for a minor of 16.
        int ageCode;
    } rows[] = {{"guest", "guest", -1}, {"minor 16", "minor", 16}, {"adult", "adult", 18}};
    for (const Row& row : rows) {
        Run(std::string("service identity login ") + row.login);
        Run("seconds 30");
        const JsonDocument answer = Run("service state");
        const JsonView s = answer.Root().Get("state").Get("identity");
        EXPECT_TRUE(s.Get("loggedIn").AsBool()) << row.login;
        EXPECT_EQ(s.Get("account").AsString(), row.account);
        EXPECT_EQ(s.Get("ageCode").AsInteger(), row.ageCode);
        // About 30 for each row and not 30, 60, 90: each login counts its own play time.
        EXPECT_NEAR(double(s.Get("playSeconds").AsInteger()), 30.0, 1.0) << row.login;
        EXPECT_TRUE(s.Get("antiAddiction").AsBool());
        // The field is present for the guest alone, since no other account plays on a trial.
        EXPECT_EQ(s.Get("trialSecondsLeft").IsValid(), std::string(row.account) == "guest");
        // The first 15 characters end at the tens of the minutes. The three rows move the clock
        // from 20:15 to about 20:16:30, which stays within 20:1x.
        EXPECT_EQ(s.Get("clock").AsString().substr(0, 15), "2026-12-26T20:1");
    }
    Run("service identity logout");
    // After the log-out the state can still be asked for and answers that nobody is logged in.
    EXPECT_FALSE(Run("service state").Root().Get("state").Get("identity").Get("loggedIn").AsBool());
}

}  // namespace
}  // namespace ov::test
