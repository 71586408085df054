#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "data/Prefs.h"
#include "TempDir.h"

namespace {

// The real mixer settings and sounds, on whatever device this machine has (the dummy one in CI),
// with preferences in a folder of the test's own.
class AudioManagerTest : public ::testing::Test {
protected:
    /// The preferences, opened at first use.
    ov::Prefs& prefs() {
        if (!prefs_) prefs_ = std::make_unique<ov::Prefs>(data.path());
        return *prefs_;
    }

    ov::test::TempDir data;

private:
    std::unique_ptr<ov::Prefs> prefs_;
};

TEST_F(AudioManagerTest, MuteFlagsSurviveARestartAndApplyAtStart) {
    {
        ov::Prefs prefs(data.path());
        ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
        EXPECT_FALSE(audio.SoundEffectsMuted());
        EXPECT_FALSE(audio.MusicMuted());
        audio.SetSoundEffectsMuted(true);
    }
    ov::Prefs prefs(data.path());
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
    EXPECT_TRUE(audio.SoundEffectsMuted());
    EXPECT_FALSE(audio.MusicMuted());
}

TEST_F(AudioManagerTest, PlaylistClipsAreTriggeredPausedAndResumedByController) {
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs());
    ASSERT_TRUE(audio.DeviceOpen());
    audio.TriggerPlaylistClip("Loop#1");
    EXPECT_EQ(audio.CurrentClip("PlaylistController"), "Loop#1");
    audio.PausePlaylist("Other");
    EXPECT_FALSE(audio.IsPlaylistPaused("PlaylistController"));
    audio.PausePlaylist("PlaylistController");
    EXPECT_TRUE(audio.IsPlaylistPaused("PlaylistController"));
    audio.TriggerPlaylistClip("You Win5");
    EXPECT_EQ(audio.CurrentClip("PlaylistController"), "You Win5");
    EXPECT_FALSE(audio.IsPlaylistPaused("PlaylistController"));
}

TEST_F(AudioManagerTest, StoppingTheMixerStopsGroupsButNotMusic) {
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs());
    ASSERT_TRUE(audio.DeviceOpen());
    audio.TriggerPlaylistClip("Loop#1");
    audio.PlaySound("missile");
    audio.PlaySound("Dog Cries 4");
    EXPECT_TRUE(audio.IsSoundPlaying("missile"));
    audio.StopAllOfSound("missile");
    EXPECT_FALSE(audio.IsSoundPlaying("missile"));
    EXPECT_TRUE(audio.IsSoundPlaying("Dog Cries 4"));
    audio.StopMixer();
    EXPECT_FALSE(audio.IsSoundPlaying("Dog Cries 4"));
    EXPECT_EQ(audio.CurrentClip("PlaylistController"), "Loop#1");
}

TEST_F(AudioManagerTest, ALoopingGroupPlaysUntilStoppedAndAOneShotEnds) {
    // "missile" loops for as long as the thrust is held; "checkpoint" is a 0.42 s chime. The mixer
    // runs on its own clock (a real or dummy device), so this waits in real time.
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs());
    ASSERT_TRUE(audio.DeviceOpen());
    audio.PlaySound("missile");
    audio.PlaySound("checkpoint");
    EXPECT_TRUE(audio.IsSoundPlaying("checkpoint"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));  // past the 1.2 s of the clip
    EXPECT_TRUE(audio.IsSoundPlaying("missile"));
    EXPECT_FALSE(audio.IsSoundPlaying("checkpoint"));
    audio.StopAllOfSound("missile");
    EXPECT_FALSE(audio.IsSoundPlaying("missile"));
}

size_t ThreadsOfThisProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A headless run opens no device: no audio thread starts, nothing sounds, and the calls the game
// makes still work, mute flags included. Opening one afterwards, in the same process, does start
// the mixer's thread, which is what the first count would have seen.
TEST_F(AudioManagerTest, WithoutADeviceNoAudioThreadStartsAndEveryCallStillWorks) {
    ov::Prefs& prefs = this->prefs();
    const size_t threads = ThreadsOfThisProcess();
    {
        ov::AudioManager silent(ORVANTIS_SOURCE_ASSETS, prefs, false);
        EXPECT_FALSE(silent.DeviceOpen());
        EXPECT_EQ(silent.DriverName(), "");
        EXPECT_EQ(ThreadsOfThisProcess(), threads);
        silent.PlaySound("missile");
        EXPECT_FALSE(silent.IsSoundPlaying("missile"));
        silent.TriggerPlaylistClip("Loop#1");
        EXPECT_EQ(silent.CurrentClip("PlaylistController"), "Loop#1");
        silent.SetMusicMuted(true);
        EXPECT_TRUE(silent.MusicMuted());
        EXPECT_EQ(ThreadsOfThisProcess(), threads);
    }
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
    ASSERT_TRUE(audio.DeviceOpen());
    EXPECT_GT(ThreadsOfThisProcess(), threads);
    EXPECT_TRUE(audio.MusicMuted());
}

}  // namespace
