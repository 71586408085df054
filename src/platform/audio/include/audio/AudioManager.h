#pragma once
// Sound groups (short effects, several voices at once) and playlists of music clips on named
// playlist controllers, over SDL_mixer. Two mute flags, stored in the preferences under the audio
// manager's own keys, apply at start. Without a sound card it runs on SDL's dummy driver.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Subsystem.h"

namespace ov {

class Prefs;

class AudioManager : public Subsystem {
public:
    static constexpr const char* kSfxMutedKey = "OV_Audio_SfxMuted";
    static constexpr const char* kMusicMutedKey = "OV_Audio_MusicMuted";

    /// Reads DIR/mixer.json (groups, clips, controllers) and opens the mixer. Without
    /// OPEN_DEVICE (a headless run: nobody listens) no audio device and no sample is opened;
    /// every call still works and is journalled, silently.
    AudioManager(std::filesystem::path dir, Prefs& prefs, bool openDevice = true);
    ~AudioManager() override;

    /// Plays one clip of a sound group once at VOLUME (0 to 1) times the group's volume.
    void PlaySound(std::string_view group, float volume = 1.0f);
    /// Stops every voice of a group.
    void StopAllOfSound(std::string_view group);
    /// Stops every sound group; the playlists go on.
    void StopMixer();
    bool IsSoundPlaying(std::string_view group) const;

    /// Starts the named clip on the default playlist controller (looping when the clip says so).
    void TriggerPlaylistClip(std::string_view clip);
    void PausePlaylist(std::string_view controller);
    void ResumePlaylist(std::string_view controller);
    /// The clip last triggered on CONTROLLER and whether it is paused.
    std::string CurrentClip(std::string_view controller) const;
    bool IsPlaylistPaused(std::string_view controller) const;

    bool SoundEffectsMuted() const { return sfxMuted_; }
    bool MusicMuted() const { return musicMuted_; }
    /// Stores and applies at once.
    void SetSoundEffectsMuted(bool muted);
    void SetMusicMuted(bool muted);

    /// True when a real or dummy device is open (false only when even the dummy failed).
    bool DeviceOpen() const { return open_; }
    const std::string& DriverName() const { return driver_; }

    void Shutdown() override;

private:
    void OpenDevice();
    struct Group;
    struct Clip;
    void Load(const std::filesystem::path& dir);
    void ApplyVolumes();

    Prefs& prefs_;
    bool open_ = false;
    std::thread closer_;  // closes the device after Shutdown
    std::string driver_;
    bool sfxMuted_ = false;
    bool musicMuted_ = false;
    std::map<std::string, std::unique_ptr<Group>, std::less<>> groups_;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
    std::string defaultController_ = "PlaylistController";
    std::string currentClip_;
    bool paused_ = false;
    std::vector<std::string> channelGroup_;  // which group each mixer channel plays
    unsigned roundRobin_ = 0;
};

}  // namespace ov
