#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include "data/Prefs.h"
#include "TempDir.h"

namespace {

// The real mixer settings and sounds, on whatever device this machine has (the dummy one in CI).
TEST(AudioManagerTest, MuteFlagsSurviveARestartAndApplyAtStart) {
    ov::test::TempDir data;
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

TEST(AudioManagerTest, PlaylistClipsAreTriggeredPausedAndResumedByController) {
    ov::test::TempDir data;
    ov::Prefs prefs(data.path());
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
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

TEST(AudioManagerTest, StoppingTheMixerStopsGroupsButNotMusic) {
    ov::test::TempDir data;
    ov::Prefs prefs(data.path());
    ov::AudioManager audio(ORVANTIS_SOURCE_ASSETS, prefs);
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

}  // namespace
