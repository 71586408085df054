// The event journal: what was heard, felt and shown, each with its frame, drained by the driver's
// `events` command; and the transforms in `dump`.
#include <gtest/gtest.h>

#include "platform/app/DriverFixture.h"
#include "engine/EventJournal.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"
#include "audio/AudioManager.h"
#include "services/Analytics.h"
#include "services/Haptics.h"

namespace ov::test {
namespace {

using EventJournalTest = DriverFixture;

// The frame counts add up: Frames(3) then Frames(2) put the two events on frames 3 and 5. The
// whole reply is compared as text, so the test also fixes its layout: frame and kind first, then
// the fields in the order they were passed to Record.
TEST_F(EventJournalTest, EventsAnswerWhatHappenedInOrderWithTheFrameOfEachAndThenNothing) {
    Frames(3);
    engine().journal().Record("service", {{"name", "heartbeat"}, {"args", EventValue::Strings{"a", "b c"}}});
    Frames(2);
    engine().journal().Record("haptic", {{"intensity", 0.5}, {"on", true}, {"count", 3}});
    EXPECT_EQ(driver_->Execute("events"),
              R"({"ok":true,"events":[{"frame":3,"kind":"service","name":"heartbeat","args":["a","b c"]},)"
              R"({"frame":5,"kind":"haptic","intensity":0.5,"on":true,"count":3}],"dropped":0})");
    // The first call emptied the journal, so a driver that polls gets an event in one reply only.
    EXPECT_EQ(driver_->Execute("events"), R"({"ok":true,"events":[],"dropped":0})");
    EXPECT_EQ(driver_->Execute("events now"), R"({"ok":false,"error":"events takes no argument"})");
}

// No frame has run yet, so the stamp is 0. The caller's own frame and kind are left out
// altogether, not written as second members of the same name, while the ordinary text field beside
// them is kept.
TEST_F(EventJournalTest, AFieldCannotReplaceTheFrameOrTheKind) {
    engine().journal().Record("toast", {{"frame", 99}, {"kind", "sound"}, {"text", "hi"}});
    EXPECT_EQ(EventJournal::ToJson(engine().journal().Drain()), R"([{"frame":0,"kind":"toast","text":"hi"}])");
}

TEST_F(EventJournalTest, AnUndrainedJournalKeepsTheNewestAndCountsWhatItPushedOut) {
    EventJournal& journal = engine().journal();
    const size_t extra = 5;
    // The events are numbered 0 to kCapacity + 4. Numbers 0 to 4 are pushed out, which leaves 5 as
    // the oldest and kCapacity + 4 as the newest.
    for (size_t i = 0; i < EventJournal::kCapacity + extra; ++i) journal.Record("sound", {{"n", i}});
    // This has to be read before Drain, which sets the count back to zero.
    EXPECT_EQ(journal.Dropped(), extra);
    const auto events = journal.Drain();
    ASSERT_EQ(events.size(), EventJournal::kCapacity);
    EXPECT_EQ(*events.front().Field("n"), EventValue(extra));
    EXPECT_EQ(*events.back().Field("n"), EventValue(EventJournal::kCapacity + extra - 1));
    EXPECT_EQ(journal.Dropped(), 0u);
}

TEST_F(EventJournalTest, SoundsMusicHapticsAndAnalyticsAreJournalledAsTheyAreAsked) {
    Prefs prefs(dataDir() / "audio");
    AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
    Haptics haptics;
    Analytics analytics(dataDir());
    Frames(1);
    audio.PlaySound("missile");
    audio.PlaySound("no such group");  // logged, never heard
    audio.StopAllOfSound("missile");
    audio.TriggerPlaylistClip("Loop#1");
    // Pausing and resuming name the controller, but the journal names the clip that is playing,
    // Loop#1.
    audio.PausePlaylist("PlaylistController");
    audio.ResumePlaylist("PlaylistController");
    Frames(1);
    // Muting writes no entry of its own. It shows in the muted flag of the music entries that
    // follow, while sound entries keep false.
    audio.SetMusicMuted(true);
    // Starting a clip over a playing one gives two entries, the stop of Loop#1 and then the play
    // of You Win5.
    audio.TriggerPlaylistClip("You Win5");
    // Stopping the whole mixer is one sound entry with the name "*", not one for each group.
    audio.StopMixer();
    // The intensity of 2 is journalled as 1, the value after clamping.
    haptics.PlayTransient(2.0f, 0.25f);
    haptics.PlayPattern(HapticPattern::HeavyImpact);
    haptics.enabled = false;
    haptics.PlayPattern(HapticPattern::Failure);
    // The parameters come out sorted by key, so from precedes level although level was given
    // first.
    analytics.CustomEvent("start_level", {{"level", "3"}, {"from", "list"}});
    // As with the haptics above, a disabled service leaves no entry, so the list ends with
    // start_level.
    analytics.enabled = false;
    analytics.CustomEvent("dropped", {});
    EXPECT_EQ(EventJournal::ToJson(engine().journal().Drain()),
              R"([{"frame":1,"kind":"sound","name":"missile","action":"play","muted":false},)"
              R"({"frame":1,"kind":"sound","name":"missile","action":"stop","muted":false},)"
              R"({"frame":1,"kind":"music","name":"Loop#1","action":"play","muted":false},)"
              R"({"frame":1,"kind":"music","name":"Loop#1","action":"pause","muted":false},)"
              R"({"frame":1,"kind":"music","name":"Loop#1","action":"resume","muted":false},)"
              R"({"frame":2,"kind":"music","name":"Loop#1","action":"stop","muted":true},)"
              R"({"frame":2,"kind":"music","name":"You Win5","action":"play","muted":true},)"
              R"({"frame":2,"kind":"sound","name":"*","action":"stop","muted":false},)"
              R"({"frame":2,"kind":"haptic","intensity":1,"sharpness":0.25},)"
              R"({"frame":2,"kind":"haptic","pattern":"HeavyImpact"},)"
              R"({"frame":2,"kind":"analytics","name":"start_level","params":["from=list","level=3"]}])");
}

TEST_F(EventJournalTest, DumpCarriesLocalAndWorldTransforms) {
    GameObject* parent = scene().CreateObject("Parent");
    parent->SetLocalPosition({10, 5, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    // The parent scales x and y alike, so the child's own 45 degree turn adds no skew and its
    // world scale is a plain product: 0.5 * 2 = 1 and 3 * 2 = 6.
    parent->SetLocalScale({2, 2, 1});
    GameObject* child = scene().CreateObject("Child", parent);
    child->SetLocalPosition({1, 0, -3});
    child->SetLocalEulerAngles({0, 0, 45});
    child->SetLocalScale({0.5f, 3, 1});
    const JsonDocument doc = JsonDocument::Parse(driver_->Execute("dump Parent/Child"));
    ASSERT_TRUE(doc.IsValid());
    const JsonView t = doc.Root().Get("tree").Get("transform");
    ASSERT_TRUE(t.IsObject()) << driver_->Execute("dump Parent/Child");
    struct Case {
        const char* member;
        std::vector<double> expected;
    } cases[] = {
        {"position", {1, 0, -3}},
        {"worldPosition", {10, 7, -3}},  // one unit along x, turned a quarter and doubled
        {"scale", {0.5, 3, 1}},
        {"worldScale", {1, 6}},
    };
    for (const Case& c : cases) {
        const JsonView v = t.Get(c.member);
        // The size check stops the test before At could run past the end, and it holds worldScale
        // to two numbers where scale has three.
        ASSERT_EQ(v.Size(), c.expected.size()) << c.member;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(v.At(i).AsNumber(), c.expected[i], 1e-4) << c.member << i;
    }
    EXPECT_NEAR(t.Get("rotation").AsNumber(), 45, 1e-4);
    // Rotations add up along the parents: 90 + 45.
    EXPECT_NEAR(t.Get("worldRotation").AsNumber(), 135, 1e-4);
}

}  // namespace
}  // namespace ov::test
