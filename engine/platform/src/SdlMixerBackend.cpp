#include "engine/platform/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AlsaLog.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SoundFile.h"
#include "engine/platform/StreamableWave.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kMixingChannels = 16;
// Float mixing never clips while sounds are summed (SDL clamps float sums only at the type's range),
// so the limiter sees the true peaks and brings them back under full scale.
constexpr Uint16 kFormat = AUDIO_F32SYS;

int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::vector<unsigned char> readSound(const FileSystem& files, const std::string& name)
{
    std::string failure;
    std::optional<std::vector<unsigned char>> data = files.getDataFromFile(name, FileSystem::kMostSoundBytes, failure);
    if (!data) {
        if (failure == "not found") {
            Log::write("AudioEngine: missing sound %s", name.c_str());
        } else {
            Log::write("AudioEngine: cannot read sound %s (%s)", name.c_str(), failure.c_str());
        }
        return {};
    }
    if (data->empty()) {
        Log::write("AudioEngine: sound %s is empty", name.c_str());
        return {};
    }
    if (!SoundFile::check(*data, failure)) {
        Log::write("AudioEngine: cannot use sound %s (%s)", name.c_str(), failure.c_str());
        return {};
    }
    SoundFile::dropBytesAfterRiff(*data);
    return std::move(*data);
}

// The device's format, which effects are converted to as they load.
struct DeviceFormat {
    long rate = kFrequency;
    int channels = kChannels;
    int bytesPerSample = SDL_AUDIO_BITSIZE(kFormat) / 8;
};

// An effect decoded into the device's format, with the budget its samples take.
struct DecodedEffect {
    Mix_Chunk* chunk = nullptr;
    DecodeBudget::Reservation budget;
};

// Bytes that passed SoundFile::check. A WAV's converted size is known from its header and taken
// from the budget before SDL_mixer converts it (a WAV at a low rate grows many times over); an
// MP3's only after decoding. Logs nothing, so it may run on a worker.
DecodedEffect decodeEffect(DecodeBudget& decodeBudget, const std::vector<unsigned char>& bytes, const DeviceFormat& device,
                           std::string& failure)
{
    DecodedEffect effect;
    const std::optional<std::size_t> predicted =
        SoundFile::convertedBytes(bytes, device.rate, device.channels, device.bytesPerSample);
    std::optional<DecodeBudget::Reservation> budget = decodeBudget.reserve(predicted.value_or(0), failure);
    if (!budget) {
        return effect;
    }
    effect.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!effect.chunk) {
        failure = Mix_GetError();
        return effect;
    }
    if (!predicted) {
        budget = decodeBudget.reserve(effect.chunk->alen, failure);
        if (!budget) {
            Mix_FreeChunk(effect.chunk);
            effect.chunk = nullptr;
            return effect;
        }
    }
    effect.budget = std::move(*budget);
    return effect;
}

// Bytes that passed SoundFile::check, as SDL_mixer's music reader can stream them (StreamableWave),
// with the budget a compressed WAV's decoded samples take, reserved before they are decoded.
// Nothing, and why in `failure`, when they cannot be had. Logs nothing, so it may run on a worker.
std::vector<unsigned char> streamableMusic(DecodeBudget& decodeBudget, std::vector<unsigned char> bytes,
                                           DecodeBudget::Reservation& budget, std::string& failure)
{
    std::optional<DecodeBudget::Reservation> taken = decodeBudget.reserve(SoundFile::decodedMusicBytes(bytes), failure);
    if (!taken) {
        return {};
    }
    bytes = StreamableWave::from(std::move(bytes), failure);
    budget = std::move(*taken);
    return bytes;
}

// Music streams from its bytes, so the bytes live as long as the Mix_Music.
struct MusicTrack {
    std::vector<unsigned char> bytes;
    Mix_Music* music = nullptr;
    DecodeBudget::Reservation budget;
};

// What a worker made of a sound file: its bytes (for music, streamable), and for a WAV effect the
// decoded chunk; the budget either takes.
struct Prefetched {
    std::vector<unsigned char> bytes;
    DecodedEffect effect;
    DecodeBudget::Reservation musicBudget;
};

// A sound being read on a worker, from the file its name led to when it was asked for.
struct PendingSound {
    std::string path;
    std::future<Prefetched> sound;
};

// Runs on a worker: logs nothing. Only RIFF WAVE bytes are decoded there: SDL_mixer turns them into
// a chunk, and SDL a compressed music WAV into PCM, without touching SDL_mixer's shared decoders.
// Anything else, and any file refused, is left to the main thread, which also redoes (and logs)
// what failed here.
Prefetched readAhead(DecodeBudget& budget, const std::string& path, bool decode, const DeviceFormat& device)
{
    Prefetched sound;
    std::string failure;
    if (const std::optional<std::string> text = FileSystem::readRegularFile(path, FileSystem::kMostSoundBytes, failure)) {
        sound.bytes.assign(text->begin(), text->end());
    }
    const std::optional<SoundFile::Kind> kind = SoundFile::check(sound.bytes, failure);
    if (kind == SoundFile::Kind::Wave) {
        SoundFile::dropBytesAfterRiff(sound.bytes);
    }
    if (decode && kind == SoundFile::Kind::Wave) {
        sound.effect = decodeEffect(budget, sound.bytes, device, failure);
    } else if (!decode && kind) {
        sound.bytes = streamableMusic(budget, std::move(sound.bytes), sound.musicBudget, failure);
    }
    return sound;
}

void startReadAhead(const DecodeSources& sources, std::map<std::string, PendingSound>& pending, const std::string& name,
                    bool decode, const DeviceFormat& device)
{
    if (pending.count(name) != 0) {
        return;
    }
    std::string path = sources.files.fullPathForFilename(name);
    if (path.empty()) {
        return;
    }
    std::future<Prefetched> sound = sources.workers.submit<Prefetched>(
        [budget = &sources.budget, path, decode, device] { return readAhead(*budget, path, decode, device); });
    pending.emplace(name, PendingSound{path, std::move(sound)});
}

// The prefetched sound (waiting for it if need be), or nothing when there is none or the name now
// leads to another file.
Prefetched takeReadAhead(const FileSystem& files, std::map<std::string, PendingSound>& pending, const std::string& name)
{
    auto found = pending.find(name);
    if (found == pending.end()) {
        return {};
    }
    Prefetched sound = found->second.sound.get();
    const bool sameFile = found->second.path == files.fullPathForFilename(name);
    pending.erase(found);
    if (!sameFile) {
        Mix_FreeChunk(sound.effect.chunk);
        return {};
    }
    return sound;
}

// SDL numbers the devices its callers open from 2, at most this many at once.
constexpr SDL_AudioDeviceID kFirstOpenedDevice = 2;
constexpr SDL_AudioDeviceID kLastDeviceId = 32;

// SDL_mixer 2.6 does not say which device it opened: it is the one that started playing while it
// opened (a closed id reports stopped).
std::vector<SDL_AudioStatus> deviceStatuses()
{
    std::vector<SDL_AudioStatus> statuses;
    for (SDL_AudioDeviceID id = kFirstOpenedDevice; id <= kLastDeviceId; ++id) {
        statuses.push_back(SDL_GetAudioDeviceStatus(id));
    }
    return statuses;
}

SDL_AudioDeviceID deviceStartedBetween(const std::vector<SDL_AudioStatus>& before, const std::vector<SDL_AudioStatus>& after)
{
    SDL_AudioDeviceID found = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == SDL_AUDIO_STOPPED && after[i] == SDL_AUDIO_PLAYING) {
            if (found != 0) {
                return 0;
            }
            found = kFirstOpenedDevice + static_cast<SDL_AudioDeviceID>(i);
        }
    }
    return found;
}

// SDL_mixer's post-mix hook, on the audio thread: the whole mixed buffer, in the device's format.
void SDLCALL limitMix(void* limiter, Uint8* stream, int bytes)
{
    static_cast<SoftLimiter*>(limiter)->process(reinterpret_cast<float*>(stream),
                                                static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace

struct SdlMixerBackend::Sounds {
    explicit Sounds(const DecodeSources& from) : sources(from) {}

    DecodeSources sources;
    DeviceFormat device;
    std::map<std::string, MusicTrack> music;
    std::map<std::string, Mix_Chunk*> effects;
    std::map<std::string, DecodeBudget::Reservation> effectBudgets;
    std::map<std::string, PendingSound> pendingMusic;
    std::map<std::string, PendingSound> pendingEffects;

    Mix_Music* musicFor(const std::string& name)
    {
        auto found = music.find(name);
        if (found != music.end()) {
            return found->second.music;
        }
        Prefetched ahead = takeReadAhead(sources.files, pendingMusic, name);
        MusicTrack track;
        std::string failure;
        std::vector<unsigned char> bytes = ahead.bytes.empty() ? readSound(sources.files, name) : std::move(ahead.bytes);
        if (!bytes.empty() && !SoundFile::check(bytes, failure)) {
            Log::write("AudioEngine: cannot use sound %s (%s)", name.c_str(), failure.c_str());
            bytes.clear();
            failure.clear();
        }
        if (!bytes.empty()) {
            // What a worker made streamable passes again unchanged; its budget comes with it.
            DecodeBudget::Reservation budget;
            track.bytes = streamableMusic(sources.budget, std::move(bytes), budget, failure);
            track.budget = budget.bytes() > 0 ? std::move(budget) : std::move(ahead.musicBudget);
        }
        if (!failure.empty()) {
            Log::write("AudioEngine: cannot decode music %s (%s)", name.c_str(), failure.c_str());
        } else if (!track.bytes.empty()) {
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
        Prefetched ahead = takeReadAhead(sources.files, pendingEffects, name);
        if (!ahead.effect.chunk) {
            std::vector<unsigned char> bytes = ahead.bytes.empty() ? readSound(sources.files, name) : std::move(ahead.bytes);
            std::string failure;
            if (!bytes.empty() && SoundFile::check(bytes, failure)) {
                ahead.effect = decodeEffect(sources.budget, bytes, device, failure);
            }
            if (!bytes.empty() && !ahead.effect.chunk) {
                Log::write("AudioEngine: cannot decode effect %s (%s)", name.c_str(), failure.c_str());
            }
        }
        effectBudgets.emplace(name, std::move(ahead.effect.budget));
        return effects.emplace(name, ahead.effect.chunk).first->second;
    }

    // Workers may still be decoding into the device's format, so they finish before it closes.
    ~Sounds()
    {
        for (auto* pending : {&pendingMusic, &pendingEffects}) {
            for (auto& [name, sound] : *pending) {
                Mix_FreeChunk(sound.sound.get().effect.chunk);
            }
        }
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, track] : music) {
            Mix_FreeMusic(track.music);
        }
        for (auto& [name, chunk] : effects) {
            Mix_FreeChunk(chunk);
        }
        effectBudgets.clear();
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(const DecodeSources& sources, std::string& failure)
{
    AlsaLog::routeToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    const std::vector<SDL_AudioStatus> before = deviceStatuses();
    if (Mix_OpenAudio(kFrequency, kFormat, kChannels, kChunkBytes) != 0) {
        failure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixingChannels);
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(sources, deviceStartedBetween(before, deviceStatuses())));
    backend->installLimiter();
    int rate = kFrequency;
    Uint16 format = kFormat;
    int channels = kChannels;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        backend->sounds_->device = {rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)};
    }
    return backend;
}

SdlMixerBackend::SdlMixerBackend(const DecodeSources& sources, unsigned device)
    : sounds_(std::make_unique<Sounds>(sources)), device_(device)
{
}

void SdlMixerBackend::installLimiter()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != kFormat) {
        Log::write("AudioEngine: the device does not mix in float; output is not limited");
        return;
    }
    limiter_ = std::make_unique<SoftLimiter>(frequency, channels);
    Mix_SetPostMix(limitMix, limiter_.get());
}

SdlMixerBackend::~SdlMixerBackend()
{
    sounds_.reset();
    // SDL_mixer keeps the hook past a close; the next device must not call into a freed limiter.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::playMusic(const std::string& name, bool loop)
{
    if (Mix_Music* music = sounds_->musicFor(name)) {
        wakeDevice();
        Mix_PlayMusic(music, loop ? -1 : 1);
    }
}

void SdlMixerBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    wakeDevice();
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
    wakeDevice();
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

void SdlMixerBackend::prefetchMusic(const std::string& name)
{
    if (sounds_->sources.workers.runsAhead() && sounds_->music.count(name) == 0) {
        startReadAhead(sounds_->sources, sounds_->pendingMusic, name, false, sounds_->device);
    }
}

void SdlMixerBackend::prefetchEffect(const std::string& name)
{
    if (sounds_->sources.workers.runsAhead() && sounds_->effects.count(name) == 0) {
        startReadAhead(sounds_->sources, sounds_->pendingEffects, name, true, sounds_->device);
    }
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine

namespace engine {

void SdlMixerBackend::setBackgrounded(bool backgrounded)
{
    backgrounded_ = backgrounded;
    if (backgrounded) {
        pauseIfSilent();
    } else {
        wakeDevice();
    }
}

void SdlMixerBackend::pauseIfSilent()
{
    const bool musicSounds = Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    if (backgrounded_ && device_ != 0 && Mix_Playing(-1) == 0 && !musicSounds) {
        SDL_PauseAudioDevice(device_, 1);
    }
}

bool SdlMixerBackend::isDevicePaused() const
{
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

void SdlMixerBackend::wakeDevice()
{
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

}  // namespace engine
