#include "app/Sound.h"

#include "game/Screen.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {
// A wave file of the longest effect at the richest format is far smaller.
constexpr qint64 MaxWaveFileBytes = 16 * 1024 * 1024;

int bytesPerFrame(SDL_AudioFormat format, int channels)
{
    return static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

struct WaveDeleter {
    void operator()(Uint8 *samples) const { SDL_FreeWAV(samples); }
};

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void setLittleEndian32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// SDL allocates what a wave file's chunks claim to hold before it reads
// them: a damaged length would cost gigabytes. Each chunk is cut to what
// the file really holds.
void clampChunkLengths(QByteArray &bytes)
{
    constexpr qsizetype ChunkHeader = 8;
    constexpr qsizetype RiffHeader = 12; // "RIFF", length, "WAVE"
    if (bytes.size() < RiffHeader || !bytes.startsWith("RIFF"))
        return;
    setLittleEndian32(bytes, 4, std::min<quint32>(littleEndian32(bytes, 4), static_cast<quint32>(bytes.size() - 8)));
    for (qsizetype at = RiffHeader; at + ChunkHeader <= bytes.size();) {
        const qsizetype room = bytes.size() - (at + ChunkHeader);
        const quint32 length = std::min<quint32>(littleEndian32(bytes, at + 4), static_cast<quint32>(room));
        setLittleEndian32(bytes, at + 4, length);
        at += ChunkHeader + length + (length & 1); // chunks start on even offsets
    }
}

[[noreturn]] void cannotPlay(const QString &path, const std::string &why)
{
    throw PlatformError("Impossible de jouer le son " + ShownFileName(path).toStdString() + " : " + why
                        + " Nagix continue sans ce son.");
}

// ALSA writes every failure of its own on the terminal: without a sound card
// that is nine lines at start-up. Its handler is replaced by one that says
// nothing, in the library that SDL loads too; the game says it once itself.
void ignoreAlsaMessage(const char *, int, const char *, int, const char *, ...) {}

void silenceAlsaMessages()
{
    using ErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return; // no ALSA: no messages either
    // Kept loaded for good: SDL's own dlopen of ALSA gets this very copy.
    if (auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&ignoreAlsaMessage);
}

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
        const std::vector<Uint8> &samples = load(path);
        if (samples.empty())
            return;
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size()));
        if (flags == SND_SYNC)
            waitUntilPlayed(samples.size());
    }

private:
    bool open()
    {
        if (tried_)
            return device_ != 0;
        tried_ = true;
        // The game keeps its own signal handling (Ctrl+C ends it as usual).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        silenceAlsaMessages();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            initialised_ = true;
            SDL_AudioSpec wanted{};
            wanted.freq = 44100;
            wanted.format = AUDIO_S16SYS;
            wanted.channels = 2;
            wanted.samples = 512; // about 12 ms: "move" restarts every 15 ms
            device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        }
        if (device_ == 0) {
            // Asked only when a sound was wanted, and only once.
            std::fputs("Nagix : aucun périphérique son ; le jeu continue sans le son.\n", stderr);
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // The file converted to the device's format, read once. A file that
    // cannot be played stays empty; one refused is also reported, once.
    const std::vector<Uint8> &load(const QString &path)
    {
        const std::string key = FileNameBytes(path).toStdString();
        if (const auto found = cache_.find(key); found != cache_.end())
            return found->second;
        std::vector<Uint8> &samples = cache_[key];
        try {
            samples = LoadWave(path, {spec_.freq, spec_.format, spec_.channels});
        } catch (const FileRefused &refused) {
            ReportError(refused);
        } catch (const PlatformError &) {
        }
        return samples;
    }

    void waitUntilPlayed(std::size_t bytes)
    {
        using namespace std::chrono;
        const int bytesPerSecond = spec_.freq * bytesPerFrame(spec_.format, spec_.channels);
        const auto length = std::min(milliseconds(1000 * static_cast<long long>(bytes) / std::max(1, bytesPerSecond)),
                                     milliseconds(MaxEffectMilliseconds));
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

std::vector<uint8_t> LoadWave(const QString &path, const AudioFormat &device)
{
    QByteArray bytes = ReadDataFile(path, MaxWaveFileBytes);
    clampChunkLengths(bytes);
    SDL_AudioSpec file{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1, &file, &buffer,
                        &length))
        cannotPlay(path, std::string("ce n'est pas un son WAV lisible (") + SDL_GetError() + ").");
    const std::unique_ptr<Uint8, WaveDeleter> wave(buffer);

    // Judged before converting: a damaged header (a rate of 1 Hz, say) can
    // make a few kilobytes of samples into hours of sound and gigabytes.
    const int frameBytes = bytesPerFrame(file.format, file.channels);
    if (file.freq <= 0 || frameBytes <= 0)
        cannotPlay(path, "il n'a ni fréquence ni taille d'échantillon.");
    const int64_t frames = length / frameBytes;
    const int64_t milliseconds = frames * 1000 / file.freq;
    const double convertedBytes = static_cast<double>(frames) * device.frequency / file.freq
                                  * bytesPerFrame(device.format, device.channels);
    if (milliseconds > MaxEffectMilliseconds || convertedBytes > static_cast<double>(MaxEffectBytes))
        throw FileRefused("Le son " + ShownFileName(path).toStdString() + " est refusé : il dure " + std::to_string(milliseconds / 1000)
                           + " s et occupe " + std::to_string(static_cast<int64_t>(convertedBytes) / 1024)
                           + " Ko, plus qu'aucun effet sonore (" + std::to_string(MaxEffectMilliseconds / 1000)
                           + " s, " + std::to_string(MaxEffectBytes / 1024 / 1024) + " Mo). Nagix continue sans ce son.");

    SDL_AudioCVT convert{};
    const int built = SDL_BuildAudioCVT(&convert, file.format, static_cast<Uint8>(file.channels), file.freq,
                                        device.format, static_cast<Uint8>(device.channels), device.frequency);
    if (built < 0)
        cannotPlay(path, std::string("son format ne peut pas être converti (") + SDL_GetError() + ").");
    // The conversion works in place in a buffer len_mult times the input:
    // bounded by the checks above, and checked again before it is made.
    const int64_t input = frames * frameBytes;
    const int64_t workBytes = input * std::max(1, convert.len_mult);
    if (workBytes > 4 * MaxEffectBytes)
        cannotPlay(path, "sa conversion occuperait " + std::to_string(workBytes / 1024 / 1024) + " Mo.");
    std::vector<uint8_t> samples(static_cast<std::size_t>(workBytes));
    std::copy(wave.get(), wave.get() + input, samples.begin());
    convert.buf = samples.data();
    convert.len = static_cast<int>(input);
    if (built == 1 && SDL_ConvertAudio(&convert) != 0)
        cannotPlay(path, std::string("sa conversion a échoué (") + SDL_GetError() + ").");
    samples.resize(built == 1 ? static_cast<std::size_t>(convert.len_cvt) : static_cast<std::size_t>(input));
    samples.shrink_to_fit();
    return samples;
}

void SetSoundOutputForTests(SoundOutput *output)
{
    installed = output;
}

void PlaySoundFile(const QString &Path, unsigned Flags)
{
    output().Play(Path, Flags);
}
