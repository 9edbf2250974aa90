#include "engine/platform/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kMixingChannels = 16;

int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::vector<unsigned char> readSound(const std::string& name)
{
    std::optional<std::vector<unsigned char>> data = FileSystem::getInstance()->getDataFromFile(name);
    if (!data) {
        Log::write("AudioEngine: missing sound %s", name.c_str());
        return {};
    }
    if (data->size() > static_cast<std::size_t>(INT_MAX)) {
        Log::write("AudioEngine: sound %s is too large", name.c_str());
        return {};
    }
    return std::move(*data);
}

// Music streams from its bytes, so the bytes live as long as the Mix_Music.
struct MusicTrack {
    std::vector<unsigned char> bytes;
    Mix_Music* music = nullptr;
};

}  // namespace

struct SdlMixerBackend::Sounds {
    std::map<std::string, MusicTrack> music;
    std::map<std::string, Mix_Chunk*> effects;

    Mix_Music* musicFor(const std::string& name)
    {
        auto found = music.find(name);
        if (found != music.end()) {
            return found->second.music;
        }
        MusicTrack track{readSound(name), nullptr};
        if (!track.bytes.empty()) {
            SDL_RWops* source = SDL_RWFromConstMem(track.bytes.data(), static_cast<int>(track.bytes.size()));
            track.music = Mix_LoadMUS_RW(source, 1);
            if (!track.music) {
                Log::write("AudioEngine: cannot decode music %s (%s)", name.c_str(), Mix_GetError());
            }
        }
        // A failed name is remembered as silent so it logs once, not on every play.
        return music.emplace(name, std::move(track)).first->second.music;
    }

    Mix_Chunk* effectFor(const std::string& name)
    {
        auto found = effects.find(name);
        if (found != effects.end()) {
            return found->second;
        }
        std::vector<unsigned char> bytes = readSound(name);
        Mix_Chunk* chunk = nullptr;
        if (!bytes.empty()) {
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!chunk) {
                Log::write("AudioEngine: cannot decode effect %s (%s)", name.c_str(), Mix_GetError());
            }
        }
        return effects.emplace(name, chunk).first->second;
    }

    ~Sounds()
    {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, track] : music) {
            Mix_FreeMusic(track.music);
        }
        for (auto& [name, chunk] : effects) {
            Mix_FreeChunk(chunk);
        }
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& failure)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) != 0) {
        failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixingChannels);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend);
}

SdlMixerBackend::SdlMixerBackend() : sounds_(std::make_unique<Sounds>()) {}

SdlMixerBackend::~SdlMixerBackend()
{
    sounds_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::playMusic(const std::string& name, bool loop)
{
    if (Mix_Music* music = sounds_->musicFor(name)) {
        Mix_PlayMusic(music, loop ? -1 : 1);
    }
}

void SdlMixerBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

void SdlMixerBackend::stopMusic()
{
    Mix_HaltMusic();
}

void SdlMixerBackend::preloadMusic(const std::string& name)
{
    sounds_->musicFor(name);
}

void SdlMixerBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

unsigned SdlMixerBackend::playEffect(const std::string& name, bool loop, float, float pan, float gain)
{
    Mix_Chunk* chunk = sounds_->effectFor(name);
    if (!chunk) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        return 0;
    }
    Mix_Volume(channel, mixerVolume(gain * effectsVolume_));
    const float balance = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - balance))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + balance))));
    return nextEffectId_++;
}

void SdlMixerBackend::stopAllEffects()
{
    Mix_HaltChannel(-1);
}

void SdlMixerBackend::preloadEffect(const std::string& name)
{
    sounds_->effectFor(name);
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
