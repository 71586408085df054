#include "audio/AudioManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/EventJournal.h"
#include "base/Log.h"
#include "data/Prefs.h"

namespace ov {
namespace {

constexpr int kChannels = 24;

bool SafeRelative(const std::string& path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos &&
           path.find('\\') == std::string::npos;
}

float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

void Journal(const char* kind, std::string_view name, const char* action, bool muted) {
    if (EventJournal* journal = EventJournal::Current())
        journal->Record(kind, {{"name", name}, {"action", action}, {"muted", muted}});
}

}  // namespace

struct AudioManager::Group {
    std::vector<Mix_Chunk*> chunks;
    float volume = 1;
    /// Plays until stopped (a sound that lasts as long as a press).
    bool loop = false;
    ~Group() {
        for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    }
};

struct AudioManager::Clip {
    Mix_Music* music = nullptr;
    bool loop = false;
    float volume = 1;
    ~Clip() {
        if (music) Mix_FreeMusic(music);
    }
};

void AudioManager::OpenDevice() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no audio device (") + SDL_GetError() + "); trying the dummy driver");
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        open_ = true;
    } else {
        // No sound card: the dummy driver keeps every path of the game running, silently.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            open_ = true;
            Log::Info("audio: no sound card; using the dummy driver");
        } else {
            Log::Info(std::string("audio: even the dummy driver failed (") + SDL_GetError() + "); no sound");
        }
    }
}

AudioManager::AudioManager(std::filesystem::path dir, Prefs& prefs, bool openDevice) : prefs_(prefs) {
    if (openDevice) OpenDevice();
    if (open_) {
        const char* name = SDL_GetCurrentAudioDriver();
        driver_ = name ? name : "";
        Mix_AllocateChannels(kChannels);
    }
    channelGroup_.assign(kChannels, {});
    Load(dir);
    // The stored flags apply before anything plays; no value counts as not muted.
    sfxMuted_ = prefs_.GetInt(kSfxMutedKey, 0) != 0;
    musicMuted_ = prefs_.GetInt(kMusicMutedKey, 0) != 0;
    ApplyVolumes();
}

AudioManager::~AudioManager() {
    Shutdown();
}

void AudioManager::Shutdown() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    groups_.clear();
    clips_.clear();
    if (open_) {
        Mix_CloseAudio();
        open_ = false;
    }
}

void AudioManager::Load(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "Audio" / "mixer.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Info("audio: no mixer settings at " + file.string() + "; no sounds");
        return;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        Log::Info("audio: " + file.string() + " is not valid JSON: " + e.what());
        return;
    }
    auto sample = [&](const std::string& res) -> std::filesystem::path {
        if (!SafeRelative(res)) return {};
        for (const char* ext : {".wav", ".ogg"}) {
            std::filesystem::path p = dir / (res + ext);
            if (std::filesystem::exists(p)) return p;
        }
        return {};
    };
    if (j.contains("playlistController") && j["playlistController"].is_string())
        defaultController_ = j["playlistController"].get<std::string>();
    if (j.contains("groups") && j["groups"].is_object()) {
        for (auto it = j["groups"].begin(); it != j["groups"].end(); ++it) {
            auto group = std::make_unique<Group>();
            const auto& g = it.value();
            group->volume = Clamp01(g.value("volume", 1.0f));
            group->loop = g.contains("loop") && g["loop"].is_boolean() && g["loop"].get<bool>();
            if (g.contains("clips") && g["clips"].is_array()) {
                for (const auto& c : g["clips"]) {
                    if (!c.is_string()) continue;
                    const auto path = sample(c.get<std::string>());
                    Mix_Chunk* chunk = open_ && !path.empty() ? Mix_LoadWAV(path.string().c_str()) : nullptr;
                    if (chunk) {
                        group->chunks.push_back(chunk);
                    } else if (open_) {
                        Log::Info("audio: sound \"" + c.get<std::string>() + "\" of group \"" + it.key() +
                                  "\" cannot be loaded");
                    }
                }
            }
            groups_[it.key()] = std::move(group);
        }
    }
    if (j.contains("clips") && j["clips"].is_object()) {
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
            auto clip = std::make_unique<Clip>();
            const auto& c = it.value();
            clip->loop = c.value("loop", false);
            clip->volume = Clamp01(c.value("volume", 1.0f));
            const std::string res = c.value("file", std::string());
            const auto path = sample(res);
            if (open_ && !path.empty()) clip->music = Mix_LoadMUS(path.string().c_str());
            if (open_ && !clip->music) Log::Info("audio: playlist clip \"" + it.key() + "\" cannot be loaded");
            clips_[it.key()] = std::move(clip);
        }
    }
}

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
    Mix_Chunk* chunk = g.chunks[roundRobin_++ % g.chunks.size()];
    const int channel = Mix_PlayChannel(-1, chunk, g.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;
    channelGroup_[channel] = std::string(name);
    Mix_Volume(channel, sfxMuted_ ? 0 : static_cast<int>(Clamp01(volume) * g.volume * MIX_MAX_VOLUME));
}

void AudioManager::StopAllOfSound(std::string_view name) {
    Journal("sound", name, "stop", sfxMuted_);
    if (!open_) return;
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
    if (it->second->music) Mix_PlayMusic(it->second->music, it->second->loop ? -1 : 1);
    ApplyVolumes();
}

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

void AudioManager::SetSoundEffectsMuted(bool muted) {
    sfxMuted_ = muted;
    prefs_.SetInt(kSfxMutedKey, muted ? 1 : 0);
    if (open_ && !muted) {
        // Voices still sounding come back at full group volume.
        for (int ch = 0; ch < kChannels; ++ch) {
            auto g = groups_.find(channelGroup_[ch]);
            Mix_Volume(ch, static_cast<int>((g != groups_.end() ? g->second->volume : 1.0f) * MIX_MAX_VOLUME));
        }
    }
    ApplyVolumes();
}

void AudioManager::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    prefs_.SetInt(kMusicMutedKey, muted ? 1 : 0);
    ApplyVolumes();
}

}  // namespace ov
