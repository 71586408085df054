/*
 * Plays short effects and playlist music through SDL_mixer, and keeps its own state going when no
 * device is open. The constructor opens the device, reads mixer.json into groups and clips, then
 * takes the mute flags from the preferences. Accepted calls to play, stop, pause or resume go to
 * the current EventJournal first, and the mixer is touched only while open_ is set. channelGroup_
 * ties a mixer channel to the group it last played, which stopping, querying and unmuting rely on.
 * Shutdown frees the samples before the device closes, and the destructor waits for that close.
 */
#include "audio/AudioManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/EventJournal.h"
#include "base/Log.h"
#include "data/JsonText.h"
#include "data/Prefs.h"

namespace ov {
namespace {

// Both the number of mixer channels allocated and the length of channelGroup_. The loops over
// channels index up to this bound, so the two must stay equal.
constexpr int kChannels = 24;

// Refuses an empty path, a leading slash, a backslash and ".." anywhere, even inside a name:
// "sfx/click" passes, "../click" and "a..b" do not.
bool SafeRelative(const std::string& path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos &&
           path.find('\\') == std::string::npos;
}

// NaN and both infinities become 0, so a broken volume is silent; the finite test comes first
// because std::clamp passes NaN through.
float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

// Does nothing when no journal is current. The muted flag is the one in force at the moment of the
// call.
void Journal(const char* kind, std::string_view name, const char* action, bool muted) {
    if (EventJournal* journal = EventJournal::Current())
        journal->Record(kind, {{"name", name}, {"action", action}, {"muted", muted}});
}

}  // namespace

// Owns its chunks: the destructor frees them, so a Group stays behind one unique_ptr and must go
// while the mixer is still open.
struct AudioManager::Group {
    std::vector<Mix_Chunk*> chunks;
    float volume = 1;
    /// Plays until stopped (a sound that lasts as long as a press).
    bool loop = false;
    ~Group() {
        for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    }
};

// Owns its music. A null pointer is a valid state: the clip can still be triggered and reported as
// current, but has nothing to play.
struct AudioManager::Clip {
    Mix_Music* music = nullptr;
    bool loop = false;
    float volume = 1;
    ~Clip() {
        if (music) Mix_FreeMusic(music);
    }
};

void AudioManager::OpenDevice() {
    // A failure here only logs; the next condition then finds the subsystem not started and takes
    // the dummy branch.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no audio device (") + SDL_GetError() + "); trying the dummy driver");
    }
    // Signed 16-bit stereo in buffers of 1024 frames, about 23 ms each at 44100 Hz.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        open_ = true;
    } else {
        // No sound card: the dummy driver keeps every path of the game running, silently.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL chooses its driver when the subsystem starts, so the hint has to be set after the
        // quit above and before the next init.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            open_ = true;
            Log::Info("audio: no sound card; using the dummy driver");
        } else {
            Log::Info(std::string("audio: even the dummy driver failed (") + SDL_GetError() + "); no sound");
        }
    }
}

// The order matters: Load opens samples only if open_ is already set, and ApplyVolumes needs both
// the clips and the stored mute flags.
AudioManager::AudioManager(std::filesystem::path dir, Prefs& prefs, bool openDevice) : prefs_(prefs) {
    if (openDevice) OpenDevice();
    if (open_) {
        const char* name = SDL_GetCurrentAudioDriver();
        driver_ = name ? name : "";
        Mix_AllocateChannels(kChannels);
    }
    // Done even without a device, so that channelGroup_ has an entry for each channel index.
    channelGroup_.assign(kChannels, {});
    Load(dir);
    // The stored flags apply before anything plays; no value counts as not muted.
    sfxMuted_ = prefs_.GetInt(kSfxMutedKey, 0) != 0;
    musicMuted_ = prefs_.GetInt(kMusicMutedKey, 0) != 0;
    ApplyVolumes();
}

// Shutdown may have run already; calling it again is harmless because open_ is then false. The
// join must follow, since destroying a std::thread that is still joinable ends the process.
AudioManager::~AudioManager() {
    Shutdown();
    if (closer_.joinable()) closer_.join();
}

void AudioManager::Shutdown() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Halted first, freed second, closed last: no channel may still be reading a chunk when it is
    // freed, and the chunks belong to the open mixer.
    groups_.clear();
    clips_.clear();
    if (open_) {
        // Cleared before the close so that later calls skip the mixer, and so that a second
        // Shutdown does not assign to closer_ while it is joinable, which would terminate.
        open_ = false;
        // Closing waits for SDL's audio thread to finish the buffer it is sleeping on (a few
        // tens of milliseconds): it closes beside the rest of the teardown, which calls no
        // mixer function from here on, and the destructor collects it.
#ifdef __EMSCRIPTEN__
        Mix_CloseAudio();  // a page without threads
#else
        closer_ = std::thread([] { Mix_CloseAudio(); });
#endif
    }
}

// Fills groups_ and clips_ from the settings. A missing or unparsable file leaves both empty,
// while a bad entry inside a readable file costs only that entry or that value.
void AudioManager::Load(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "Audio" / "mixer.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("audio: no mixer settings at " + file.string() + "; no sounds");
        return;
    }
    nlohmann::json j;
    std::string error;
    if (!ParseJsonFile(file.string(), j, error)) {
        Log::Info("audio: " + file.string() + " " + error + "; no sounds");
        return;
    }
    // Each damaged part costs one line naming the file and the place, and its default.
    auto warn = [&](const std::string& where, const std::string& what) {
        Log::Info("audio: " + file.string() + " at " + where + ": " + what);
    };
    if (!j.is_object()) {
        warn("/", "expected an object of groups, clips and playlistController, got " + DescribeJson(j) + "; no sounds");
        return;
    }
    auto key = [](const std::string& k) { return Excerpt(k); };
    // A missing volume is 1 without a warning. A value out of range is not clamped but replaced:
    // 1.5 and -0.2 both warn and give 1.
    auto volumeOf = [&](const nlohmann::json& owner, const std::string& where) {
        if (!owner.contains("volume")) return 1.0f;
        const nlohmann::json& v = owner["volume"];
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 && v.get<double>() <= 1)
            return static_cast<float>(v.get<double>());
        warn(where + "/volume", "expected a number from 0 to 1, got " + DescribeJson(v) + "; using 1");
        return 1.0f;
    };
    // Turns a path written without extension into an existing file under dir, trying .wav before
    // .ogg: "Audio/click" gives dir/Audio/click.wav if that exists. An empty result means refused
    // (already warned) or not found, which the caller reports.
    auto sample = [&](const std::string& res, const std::string& where) -> std::filesystem::path {
        if (!SafeRelative(res)) {
            warn(where, "\"" + Excerpt(res) + "\" is not a path inside the assets folder; skipped");
            return {};
        }
        for (const char* ext : {".wav", ".ogg"}) {
            std::filesystem::path p = dir / (res + ext);
            if (std::filesystem::exists(p, ec)) return p;
        }
        return {};
    };
    if (j.contains("playlistController")) {
        if (j["playlistController"].is_string())
            defaultController_ = j["playlistController"].get<std::string>();
        else
            warn("/playlistController", "expected a name, got " + DescribeJson(j["playlistController"]) + "; using \"" +
                                            defaultController_ + "\"");
    }
    if (j.contains("groups") && !j["groups"].is_object()) {
        warn("/groups", "expected an object of group name to settings, got " + DescribeJson(j["groups"]) + "; no sound groups");
    } else if (j.contains("groups")) {
        for (auto it = j["groups"].begin(); it != j["groups"].end(); ++it) {
            const std::string where = "/groups/" + key(it.key());
            const auto& g = it.value();
            if (!g.is_object()) {
                warn(where, "expected an object with volume and clips, got " + DescribeJson(g) + "; skipped");
                continue;
            }
            auto group = std::make_unique<Group>();
            group->volume = volumeOf(g, where);
            if (g.contains("loop")) {
                if (g["loop"].is_boolean())
                    group->loop = g["loop"].get<bool>();
                else
                    warn(where + "/loop", "expected true or false, got " + DescribeJson(g["loop"]) + "; not looping");
            }
            if (g.contains("clips") && !g["clips"].is_array()) {
                warn(where + "/clips", "expected a list of sound paths, got " + DescribeJson(g["clips"]) + "; no clips");
            } else if (g.contains("clips")) {
                for (size_t i = 0; i < g["clips"].size(); ++i) {
                    const auto& c = g["clips"][i];
                    const std::string at = where + "/clips/" + std::to_string(i);
                    if (!c.is_string()) {
                        warn(at, "expected a sound path, got " + DescribeJson(c) + "; skipped");
                        continue;
                    }
                    const auto path = sample(c.get<std::string>(), at);
                    // Without a device nothing is loaded and nothing is reported as failed,
                    // because open_ also guards the message below.
                    Mix_Chunk* chunk = open_ && !path.empty() ? Mix_LoadWAV(path.string().c_str()) : nullptr;
                    if (chunk) {
                        group->chunks.push_back(chunk);
                    } else if (open_) {
                        Log::Info("audio: sound \"" + Excerpt(c.get<std::string>()) + "\" of group \"" + key(it.key()) +
                                  "\" cannot be loaded");
                    }
                }
            }
            // Stored even when no chunk was loaded, so that PlaySound still knows the name and
            // journals the request.
            groups_[it.key()] = std::move(group);
        }
    }
    if (j.contains("clips") && !j["clips"].is_object()) {
        warn("/clips", "expected an object of clip name to settings, got " + DescribeJson(j["clips"]) + "; no playlist clips");
    } else if (j.contains("clips")) {
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
            const std::string where = "/clips/" + key(it.key());
            const auto& c = it.value();
            if (!c.is_object()) {
                warn(where, "expected an object with file, loop and volume, got " + DescribeJson(c) + "; skipped");
                continue;
            }
            auto clip = std::make_unique<Clip>();
            if (c.contains("loop")) {
                if (c["loop"].is_boolean())
                    clip->loop = c["loop"].get<bool>();
                else
                    warn(where + "/loop", "expected true or false, got " + DescribeJson(c["loop"]) + "; not looping");
            }
            clip->volume = volumeOf(c, where);
            std::string res;
            if (!c.contains("file"))
                warn(where, "has no file; the clip is silent");
            else if (c["file"].is_string())
                res = c["file"].get<std::string>();
            else
                warn(where + "/file", "expected a sound path, got " + DescribeJson(c["file"]) + "; the clip is silent");
            const auto path = res.empty() ? std::filesystem::path() : sample(res, where + "/file");
            if (open_ && !path.empty()) clip->music = Mix_LoadMUS(path.string().c_str());
            if (open_ && !clip->music && !res.empty())
                Log::Info("audio: playlist clip \"" + key(it.key()) + "\" cannot be loaded");
            // A clip without music is kept too, so triggering it still updates the current clip
            // and the journal.
            clips_[it.key()] = std::move(clip);
        }
    }
}

// Sets the music volume from the current clip, or from 1 when currentClip_ matches none: a clip at
// 0.5 gives 64 of MIX_MAX_VOLUME's 128. For effects it only silences; raising the channels again
// is left to SetSoundEffectsMuted.
void AudioManager::ApplyVolumes() {
    if (!open_) return;
    if (sfxMuted_) Mix_Volume(-1, 0);
    float clipVolume = 1;
    if (auto it = clips_.find(currentClip_); it != clips_.end()) clipVolume = it->second->volume;
    Mix_VolumeMusic(musicMuted_ ? 0 : static_cast<int>(clipVolume * MIX_MAX_VOLUME));
}

void AudioManager::PlaySound(std::string_view name, float volume) {
    auto it = groups_.find(name);
    if (it == groups_.end()) {
        Log::Info("audio: no sound group \"" + std::string(name) + "\"");
        return;
    }
    // Recorded as asked for, whether or not a device or a sample is there to sound it.
    Journal("sound", name, "play", sfxMuted_);
    Group& g = *it->second;
    if (!open_ || g.chunks.empty()) return;
    // One counter serves all groups, so the choice within a group also moves when other groups
    // play. With 3 chunks and the counter at 4, chunk 1 is taken.
    Mix_Chunk* chunk = g.chunks[roundRobin_++ % g.chunks.size()];
    // For channels the last argument counts repeats: 0 plays once, -1 repeats until halted. With
    // no free channel the result is negative and the sound is dropped, though it is already in the
    // journal.
    const int channel = Mix_PlayChannel(-1, chunk, g.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;
    channelGroup_[channel] = std::string(name);
    // A channel keeps its volume from the voice before, so it is set for each new voice: volume
    // 0.5 in a group at 0.5 gives 32 of 128.
    Mix_Volume(channel, sfxMuted_ ? 0 : static_cast<int>(Clamp01(volume) * g.volume * MIX_MAX_VOLUME));
}

void AudioManager::StopAllOfSound(std::string_view name) {
    Journal("sound", name, "stop", sfxMuted_);
    if (!open_) return;
    // A channel keeps its group name after its voice ends, so the name alone proves nothing;
    // Mix_Playing tells whether the voice still sounds.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelGroup_[ch] == name && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

void AudioManager::StopMixer() {
    // "*": every group at once.
    Journal("sound", "*", "stop", sfxMuted_);
    if (open_) Mix_HaltChannel(-1);
}

bool AudioManager::IsSoundPlaying(std::string_view name) const {
    if (!open_) return false;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelGroup_[ch] == name && Mix_Playing(ch)) return true;
    return false;
}

void AudioManager::TriggerPlaylistClip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::Info("audio: no playlist clip \"" + std::string(name) + "\"");
        return;
    }
    // Starting a clip ends the one before on the same controller.
    if (!currentClip_.empty()) Journal("music", currentClip_, "stop", musicMuted_);
    Journal("music", name, "play", musicMuted_);
    currentClip_ = std::string(name);
    paused_ = false;
    if (!open_) return;
    // For music the argument counts plays, unlike for channels: 1 plays once, -1 loops for good.
    if (it->second->music) Mix_PlayMusic(it->second->music, it->second->loop ? -1 : 1);
    // Has to follow the change of currentClip_, from which the new clip's volume is looked up.
    ApplyVolumes();
}

// Only the default controller exists here; another name is ignored without a log line or a journal
// entry.
void AudioManager::PausePlaylist(std::string_view controller) {
    if (controller != defaultController_) return;
    paused_ = true;
    Journal("music", currentClip_, "pause", musicMuted_);
    if (open_) Mix_PauseMusic();
}

void AudioManager::ResumePlaylist(std::string_view controller) {
    if (controller != defaultController_) return;
    paused_ = false;
    Journal("music", currentClip_, "resume", musicMuted_);
    if (open_) Mix_ResumeMusic();
}

std::string AudioManager::CurrentClip(std::string_view controller) const {
    return controller == defaultController_ ? currentClip_ : std::string();
}

bool AudioManager::IsPlaylistPaused(std::string_view controller) const {
    return controller == defaultController_ && paused_;
}

// Muting sets channel volumes to 0 without halting, so looping sounds run on and can be heard
// again later.
void AudioManager::SetSoundEffectsMuted(bool muted) {
    sfxMuted_ = muted;
    prefs_.SetInt(kSfxMutedKey, muted ? 1 : 0);
    if (open_ && !muted) {
        // Voices still sounding come back at full group volume.
        for (int ch = 0; ch < kChannels; ++ch) {
            auto g = groups_.find(channelGroup_[ch]);
            // The volume passed to PlaySound is not remembered: a voice started at 0.5 in a group
            // at 0.8 had 51 and comes back at 102. A channel with no known group gets the full
            // 128.
            Mix_Volume(ch, static_cast<int>((g != groups_.end() ? g->second->volume : 1.0f) * MIX_MAX_VOLUME));
        }
    }
    ApplyVolumes();
}

// Music runs on at volume 0 while muted, so unmuting picks it up where it has got to, not where it
// was muted.
void AudioManager::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    prefs_.SetInt(kMusicMutedKey, muted ? 1 : 0);
    ApplyVolumes();
}

}  // namespace ov
