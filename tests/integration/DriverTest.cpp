// The built game driven headless from a script: every command answers one JSON line, and the exit
// status tells whether any command failed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;


// Runs the real executable as a child process, once per Run, against a small scene written for
// each test. The tests then read the answers by position, one line for each command that answers.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets() / "Scenes");
        // A scene of our own, so that the answers do not depend on the game's content. The file's
        // root only groups the scene's roots.
        std::ofstream(assets() / "Scenes" / "Main.json") << R"({
          "name": "Main",
          "children": [
            {"name": "Main Canvas", "children": [
              {"name": "Login Status", "components": [{"type": "Canvas", "sortingOrder": 7}]},
              {"name": "Hidden Panel", "active": false}
            ]}
          ]
        })";
    }
    fs::path data() const { return dir_.path() / "data"; }
    fs::path assets() const { return dir_.path() / "assets"; }

    // The script file is closed at the end of its statement, before the game reads it. Standard
    // error is kept in a file of its own, so the returned lines hold only answers.
    RunResult Run(const std::string& script) {
        const fs::path file = dir_.path() / "commands.drive";
        std::ofstream(file) << script;
        const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '" + std::string(ORVANTIS_BINARY) +
                                    "' --headless --data-dir '" + data().string() + "' --assets '" +
                                    assets().string() + "' --script '" + file.string() + "' 2>'" +
                                    (dir_.path() / "stderr.txt").string() + "'";
        return RunCommand(command);
    }

    // Uses EXPECT because the ASSERT macros need a function returning void; a bad line is reported
    // and the test goes on. Keep the returned document in a variable for as long as a view into it
    // is used.
    static JsonDocument Answer(const std::string& line) {
        JsonDocument doc = JsonDocument::Parse(line);
        EXPECT_TRUE(doc.IsValid() && doc.Root().IsObject()) << "not one JSON object: " << line;
        return doc;
    }

    TempDir dir_;
};

TEST_F(DriverTest, EachCommandAnswersOneJsonLineAndQuitEndsWithStatusZero) {
    {
        // The inner scope closes the store before the game's process opens the same folder.
        Prefs seed(data());
        seed.SetInt("ORVANTIS_OPEN_LEVEL", 7);
    }
    // Twelve lines give nine answers: the comment, the blank line and the command after quit give
    // none. The paths contain spaces and are tried both bare and quoted; in get, the last two
    // words are the component and the field.
    const RunResult r = Run(
        "# a comment and a blank line answer nothing\n"
        "\n"
        "frames 10\n"
        "dump\n"
        "prefs\n"
        "get Main Canvas/Login Status Canvas sortingOrder\n"
        "find Main Canvas/Login Status\n"
        "find \"Main Canvas/Hidden Panel\"\n"
        "find Main Canvas/Nowhere\n"
        "dump Main Canvas\n"
        "quit\n"
        "frames 5\n");
    // Still zero although one find names an object that does not exist, because that is an answer
    // and not a failure.
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.lines.size(), 9u) << "nothing after quit runs";

    JsonDocument frames = Answer(r.lines[0]);
    EXPECT_TRUE(frames.Root().Get("ok").AsBool());
    EXPECT_EQ(frames.Root().Get("frame").AsInteger(), 10);
    // Ten frames of 1/120 s make about 0.08333 s.
    EXPECT_NEAR(frames.Root().Get("time").AsNumber(), 10.0 / 120.0, 1e-5) << "headless frames last 1/120 s";

    JsonDocument dump = Answer(r.lines[1]);
    JsonView tree = dump.Root().Get("tree");
    ASSERT_TRUE(tree.Get("children").IsArray());
    EXPECT_EQ(tree.Get("name").AsString(), "") << "the whole scene hangs under an unnamed root";
    // The game may add roots of its own at start-up; ours is the scene file's first one.
    JsonView canvasNode;
    // If no root has the name, canvasNode stays invalid and the assertion below stops the test
    // with the whole dump.
    for (size_t i = 0; i < tree.Get("children").Size(); ++i)
        if (tree.Get("children").At(i).Get("name").AsString() == "Main Canvas") canvasNode = tree.Get("children").At(i);
    ASSERT_TRUE(canvasNode.IsValid()) << r.lines[1];
    // The unnamed root adds nothing to a path, so there is no leading slash.
    EXPECT_EQ(canvasNode.Get("path").AsString(), "Main Canvas");
    EXPECT_EQ(canvasNode.Get("children").At(0).Get("path").AsString(), "Main Canvas/Login Status");

    JsonDocument prefs = Answer(r.lines[2]);
    EXPECT_EQ(prefs.Root().Get("prefs").Get("ORVANTIS_OPEN_LEVEL").AsInteger(), 7);

    JsonDocument get = Answer(r.lines[3]);
    EXPECT_TRUE(get.Root().Get("ok").AsBool()) << r.lines[3];
    // This 7 is the sortingOrder from the scene file; the 7 seeded in the store was checked just
    // above.
    EXPECT_EQ(get.Root().Get("value").AsInteger(), 7);

    JsonDocument found = Answer(r.lines[4]);
    EXPECT_TRUE(found.Root().Get("exists").AsBool());
    EXPECT_TRUE(found.Root().Get("active").AsBool());
    JsonDocument hidden = Answer(r.lines[5]);
    EXPECT_TRUE(hidden.Root().Get("exists").AsBool());
    EXPECT_FALSE(hidden.Root().Get("active").AsBool());
    JsonDocument missing = Answer(r.lines[6]);
    EXPECT_TRUE(missing.Root().Get("ok").AsBool());
    EXPECT_FALSE(missing.Root().Get("exists").AsBool());

    JsonDocument sub = Answer(r.lines[7]);
    // Given a path, dump makes that object the top of the tree, in place of the unnamed root.
    JsonView canvas = sub.Root().Get("tree");
    EXPECT_EQ(canvas.Get("name").AsString(), "Main Canvas");
    ASSERT_EQ(canvas.Get("children").Size(), 2u);
    JsonView status = canvas.Get("children").At(0);
    ASSERT_EQ(status.Get("components").Size(), 1u);
    EXPECT_EQ(status.Get("components").At(0).Get("type").AsString(), "Canvas");
    EXPECT_EQ(status.Get("components").At(0).Get("fields").Get("sortingOrder").AsInteger(), 7);
    // The scene file does not set enabled, so this checks the default and that dump lists fields
    // left at it.
    EXPECT_TRUE(status.Get("components").At(0).Get("fields").Get("enabled").AsBool());

    JsonDocument quit = Answer(r.lines[8]);
    EXPECT_TRUE(quit.Root().Get("ok").AsBool());
    EXPECT_EQ(quit.Root().Keys(), std::vector<std::string>{"ok"});
}

// Five commands fail, each for its own reason, then two succeed. The failures must neither stop
// the script nor be forgotten in the exit status.
TEST_F(DriverTest, AFailedCommandAnswersOkFalseAndTheRunEndsNonZero) {
    const RunResult r =
        Run("launch rockets\n"
            "get Nowhere Canvas sortingOrder\n"
            "frames many\n"
            "step sideways\n"
            "step real\n"  // a headless run has no real time to step by
            "frames 2\n"
            "quit\n");
    EXPECT_NE(r.exitStatus, 0);
    ASSERT_EQ(r.lines.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        JsonDocument a = Answer(r.lines[i]);
        EXPECT_FALSE(a.Root().Get("ok").AsBool()) << r.lines[i];
        EXPECT_TRUE(a.Root().Get("error").IsString()) << r.lines[i];
        // Exactly ok and error, so a failed command gives no partial result.
        EXPECT_EQ(a.Root().Keys().size(), 2u) << r.lines[i];
    }
    EXPECT_NE(Answer(r.lines[0]).Root().Get("error").AsString().find("launch"), std::string::npos);
    // The count is 2 because the failed frames and step commands before it advanced nothing.
    EXPECT_EQ(Answer(r.lines[5]).Root().Get("frame").AsInteger(), 2) << "later commands still run";
}

TEST_F(DriverTest, AScreenshotThatCannotBeWrittenFails) {
    // The shots folder does not exist yet, so the driver has to create it.
    const fs::path good = dir_.path() / "shots" / "frame.png";
    // A plain file used as a folder blocks the path whatever the user's rights are, where a
    // read-only folder would not stop root.
    const fs::path blocker = dir_.path() / "a-file";
    std::ofstream(blocker) << "not a folder";
    // On Linux /dev/full opens normally and fails only when written to, so this catches a driver
    // that checks the opening but not the write. The good path comes last to show that earlier
    // failures do not spoil it.
    const RunResult r = Run("frames 2\nscreenshot /dev/full\nscreenshot " + (blocker / "x.png").string() +
                            "\nscreenshot " + good.string() + "\nquit\n");
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.lines[1], R"({"ok":false,"error":"cannot write /dev/full"})");
    EXPECT_FALSE(Answer(r.lines[2]).Root().Get("ok").AsBool()) << r.lines[2];
    EXPECT_EQ(r.lines[3], R"({"ok":true})");
    // An empty or barely started file would not pass.
    EXPECT_GT(fs::file_size(good), 1000u);
    EXPECT_NE(r.exitStatus, 0);
}

TEST_F(DriverTest, TheEndOfTheScriptEndsTheRunLikeQuit) {
    // There is no quit line, so exactly one answer is expected: the end of the script adds none of
    // its own.
    const RunResult r = Run("frames 1\n");
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(Answer(r.lines[0]).Root().Get("frame").AsInteger(), 1);
}

}  // namespace
}  // namespace ov::test
