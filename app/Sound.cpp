#include "app/Sound.h"

#include "game/Screen.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
// SDL's audio thread plays the queued samples while the game thread goes
// on (or sleeps): that is what lets a synchronous sound block the game
// without blocking the sound.
class SdlSound final : public SoundOutput {
public:
    ~SdlSound() override
    {
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(const QString &path, unsigned flags) override
    {
        if (!open())
            return;
        SDL_ClearQueuedAudio(device_); // cut the effect still playing
        const std::vector<Uint8> *samples = load(path);
        if (!samples || samples->empty())
            return;
        SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size()));
        if (flags == SND_SYNC)
            waitUntilPlayed(samples->size());
    }

private:
    bool open()
    {
        if (tried_)
            return device_ != 0;
        tried_ = true;
        // The game keeps its own signal handling (Ctrl+C ends it as usual).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 512; // about 12 ms: "move" restarts every 15 ms
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        if (device_ == 0)
            return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // The file converted to the device's format, read once.
    const std::vector<Uint8> *load(const QString &path)
    {
        const std::string key = path.toStdString();
        if (const auto found = cache_.find(key); found != cache_.end())
            return &found->second;
        std::vector<Uint8> &samples = cache_[key];
        SDL_AudioSpec fileSpec{};
        Uint8 *buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(key.c_str(), &fileSpec, &buffer, &length))
            return &samples; // stays empty: nothing to play
        SDL_AudioCVT convert{};
        const int built = SDL_BuildAudioCVT(&convert, fileSpec.format, fileSpec.channels, fileSpec.freq,
                                            spec_.format, spec_.channels, spec_.freq);
        if (built >= 0) {
            std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, convert.len_mult));
            std::copy(buffer, buffer + length, work.begin());
            convert.buf = work.data();
            convert.len = static_cast<int>(length);
            if (built == 0 || SDL_ConvertAudio(&convert) == 0) {
                work.resize(built == 0 ? length : static_cast<std::size_t>(convert.len_cvt));
                samples = std::move(work);
            }
        }
        SDL_FreeWAV(buffer);
        return &samples;
    }

    void waitUntilPlayed(std::size_t bytes)
    {
        using namespace std::chrono;
        const int bytesPerSecond = spec_.freq * spec_.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec_.format) / 8);
        const auto length = milliseconds(1000 * static_cast<long long>(bytes) / std::max(1, bytesPerSecond));
        const auto deviceBuffer = milliseconds(1000 * spec_.samples / std::max(1, spec_.freq));
        // Never wait much longer than the sound itself, whatever the device does.
        const auto deadline = steady_clock::now() + length + deviceBuffer + milliseconds(500);
        while (SDL_GetQueuedAudioSize(device_) > 0 && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(2));
        // The last queued samples are still in the device's own buffer.
        std::this_thread::sleep_for(deviceBuffer);
    }

    bool tried_ = false;
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<std::string, std::vector<Uint8>> cache_;
};

SoundOutput *installed = nullptr;

SoundOutput &output()
{
    static SdlSound device;
    return installed ? *installed : device;
}
} // namespace

void SetSoundOutputForTests(SoundOutput *output)
{
    installed = output;
}

void PlaySoundFile(const QString &Path, unsigned Flags)
{
    output().Play(Path, Flags);
}
