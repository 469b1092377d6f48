#include "app/Sound.h"

#include "game/Screen.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"

#include "app/SdlLibrary.h"
#include "app/SoundStream.h"

#include <QTimer>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {
// A wave file of the longest effect at the richest format is far smaller.
constexpr qint64 MaxWaveFileBytes = 16 * 1024 * 1024;

struct WaveDeleter {
    const SdlFunctions *sdl;
    void operator()(Uint8 *samples) const { sdl->FreeWAV(samples); }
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

// The device every sound plays on, as the effects were made for.
constexpr AudioFormat DeviceFormat{44100, AUDIO_S16SYS, 2};
constexpr Uint16 DeviceBufferFrames = 512; // about 12 ms: "move" restarts every 15 ms
// SDL's audio thread asks for the samples while the game thread goes on
// (or sleeps): that is what lets a synchronous sound block the game
// without blocking the sound. It converts them from the kept sound playing
// as it asks for them; between sounds it plays silence. Once no sound has
// played for a while, the device and SDL's sound layer are closed, and
// their threads end with them; the next sound opens them again and plays
// from its first sample.
class SdlSound final : public SoundOutput {
public:
    SdlSound()
    {
        rest_.setSingleShot(true);
        rest_.setTimerType(Qt::CoarseTimer); // a few percent late costs nothing here
        QObject::connect(&rest_, &QTimer::timeout, [this] { restIfSilent(); });
    }
    ~SdlSound() override { close(); }

    void Play(const QString &path, unsigned flags) override
    {
        if (!open())
            return;
        const WaveSound *sound = load(path);
        start(sound); // a sound that cannot play still cuts the one playing
        if (!running_) {
            // Its first buffer is the sound's first note, not silence.
            sdl_->PauseAudioDevice(device_, 0);
            running_ = true;
        }
        rest_.start(restMilliseconds_);
        if (sound && flags == SND_SYNC)
            waitUntilPlayed(*sound);
    }

    SoundDeviceState State() const { return {device_ != 0, opens_}; }
    void SetRest(int milliseconds)
    {
        restMilliseconds_ = milliseconds;
        if (rest_.isActive())
            rest_.start(milliseconds);
    }

private:
    bool open()
    {
        if (device_ != 0)
            return true;
        if (unavailable_)
            return false;
        if (openDevice())
            return true;
        // Said once, when a sound was first wanted; the game then asks no
        // more, and the sound layer is shut so that nothing of it runs.
        unavailable_ = true;
        close();
        const std::string why = Sdl() ? std::string("aucun périphérique son") : SdlMissing();
        std::fputs(("Nagix : " + why + " ; le jeu continue sans le son.\n").c_str(), stderr);
        return false;
    }

    bool openDevice()
    {
        sdl_ = Sdl();
        if (!sdl_)
            return false;
        // The game keeps its own signal handling (Ctrl+C ends it as usual).
        sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        silenceAlsaMessages();
        if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = DeviceFormat.frequency;
        wanted.format = DeviceFormat.format;
        wanted.channels = static_cast<Uint8>(DeviceFormat.channels);
        wanted.samples = DeviceBufferFrames;
        wanted.callback = [](void *self, Uint8 *out, int length) { static_cast<SdlSound *>(self)->fill(out, length); };
        wanted.userdata = this;
        // SDL converts for the hardware if it takes another format.
        device_ = sdl_->OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        if (device_ == 0)
            return false;
        ++opens_;
        return true; // paused until it has its first sound
    }

    void close()
    {
        if (device_ != 0)
            sdl_->CloseAudioDevice(device_); // waits for the audio thread to end
        device_ = 0;
        running_ = false;
        playing_.reset();
        sounding_ = false;
        if (initialised_)
            sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

    // Closes the device once the last sound has ended; the timer comes back
    // while one still plays.
    void restIfSilent()
    {
        if (sounding_)
            rest_.start(restMilliseconds_);
        else
            close();
    }

    // The file's sound, read once. A file that cannot be played is
    // nullptr; one refused is also reported, once.
    const WaveSound *load(const QString &path)
    {
        const std::string key = FileNameBytes(path).toStdString();
        if (const auto found = cache_.find(key); found != cache_.end())
            return found->second ? &*found->second : nullptr;
        std::optional<WaveSound> &sound = cache_[key];
        try {
            sound = LoadWave(path, DeviceFormat);
        } catch (const FileRefused &refused) {
            ReportError(refused);
        } catch (const PlatformError &) {
        }
        return sound && !sound->samples.empty() ? &*sound : nullptr;
    }

    // Hands `sound` to the audio thread from its first sample, in place of
    // the sound still playing; nullptr only stops that one.
    void start(const WaveSound *sound)
    {
        std::unique_ptr<SoundStream> next;
        if (sound) {
            try {
                next = std::make_unique<SoundStream>(*sound, AudioFormat{spec_.freq, spec_.format, spec_.channels});
            } catch (const PlatformError &) {
            }
        }
        sdl_->LockAudioDevice(device_);
        std::swap(playing_, next);
        sounding_ = playing_ && !playing_->Ended();
        sdl_->UnlockAudioDevice(device_);
    } // the stream of the sound cut is freed here, off the audio thread

    // On the audio thread, with the device locked: the next `length` bytes
    // for the device, converted as they are asked for; silence once the
    // sound has ended.
    void fill(Uint8 *out, int length)
    {
        const int taken = playing_ ? playing_->Read(out, length) : 0;
        std::fill(out + taken, out + length, spec_.silence);
        if (playing_ && playing_->Ended())
            sounding_ = false;
    }

    void waitUntilPlayed(const WaveSound &sound)
    {
        using namespace std::chrono;
        const int bytesPerSecond = sound.format.frequency * sound.format.FrameBytes();
        const auto length = std::min(milliseconds(1000 * static_cast<long long>(sound.samples.size())
                                                  / std::max(1, bytesPerSecond)),
                                     milliseconds(MaxEffectMilliseconds));
        const auto deviceBuffer = milliseconds(1000 * spec_.samples / std::max(1, spec_.freq));
        // Never wait much longer than the sound itself, whatever the device does.
        const auto deadline = steady_clock::now() + length + deviceBuffer + milliseconds(500);
        while (sounding_ && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(2));
        // The last samples are still in the device's own buffer.
        std::this_thread::sleep_for(deviceBuffer);
    }

    const SdlFunctions *sdl_ = nullptr;
    bool unavailable_ = false;
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    bool running_ = false; // unpaused
    SDL_AudioSpec spec_{};
    int opens_ = 0;
    QTimer rest_;
    int restMilliseconds_ = SoundDeviceRestMilliseconds;
    std::map<std::string, std::optional<WaveSound>> cache_;

    // Shared with the audio thread, under the device's lock; `sounding_`
    // is also read without it by the game thread. The stream reads its
    // sound from `cache_`, whose entries stay where they are.
    std::unique_ptr<SoundStream> playing_;
    std::atomic<bool> sounding_ = false; // `playing_` has bytes not yet handed to the device
};

SoundOutput *installed = nullptr;

SdlSound &device()
{
    static SdlSound sound;
    return sound;
}

SoundOutput &output()
{
    return installed ? *installed : device();
}
} // namespace

namespace {
// `bytes` samples in format `from`, converted to `to`; `path` names their
// file in an error.
std::vector<uint8_t> converted(const SdlFunctions &sdl, const QString &path, const AudioFormat &from,
                               const uint8_t *samples, std::size_t bytes, const AudioFormat &to)
{
    SDL_AudioCVT convert{};
    const int built = sdl.BuildAudioCVT(&convert, from.format, static_cast<Uint8>(from.channels), from.frequency,
                                        to.format, static_cast<Uint8>(to.channels), to.frequency);
    if (built < 0)
        cannotPlay(path, std::string("son format ne peut pas être converti (") + sdl.GetError() + ").");
    // The conversion works in place in a buffer len_mult times the input:
    // bounded by the checks of LoadWave, and checked again before it is made.
    const int64_t workBytes = static_cast<int64_t>(bytes) * std::max(1, convert.len_mult);
    if (workBytes > 4 * MaxEffectBytes)
        cannotPlay(path, "sa conversion occuperait " + std::to_string(workBytes / 1024 / 1024) + " Mo.");
    std::vector<uint8_t> out(static_cast<std::size_t>(workBytes));
    std::copy_n(samples, bytes, out.begin());
    convert.buf = out.data();
    convert.len = static_cast<int>(bytes);
    if (built == 1 && sdl.ConvertAudio(&convert) != 0)
        cannotPlay(path, std::string("sa conversion a échoué (") + sdl.GetError() + ").");
    out.resize(built == 1 ? static_cast<std::size_t>(convert.len_cvt) : bytes);
    out.shrink_to_fit();
    return out;
}
} // namespace

WaveSound LoadWave(const QString &path, const AudioFormat &device)
{
    const SdlFunctions *sdl = Sdl();
    if (!sdl)
        cannotPlay(path, SdlMissing() + ".");
    QByteArray bytes = ReadDataFile(path, MaxWaveFileBytes);
    clampChunkLengths(bytes);
    SDL_AudioSpec file{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!sdl->LoadWAV_RW(sdl->RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1, &file, &buffer,
                         &length))
        cannotPlay(path, std::string("ce n'est pas un son WAV lisible (") + sdl->GetError() + ").");
    const std::unique_ptr<Uint8, WaveDeleter> wave(buffer, WaveDeleter{sdl});

    // Judged before converting: a damaged header (a rate of 1 Hz, say) can
    // make a few kilobytes of samples into hours of sound and gigabytes.
    const AudioFormat own{file.freq, file.format, file.channels};
    const int frameBytes = own.FrameBytes();
    if (file.freq <= 0 || frameBytes <= 0)
        cannotPlay(path, "il n'a ni fréquence ni taille d'échantillon.");
    const int64_t frames = length / frameBytes;
    const int64_t milliseconds = frames * 1000 / file.freq;
    const double convertedBytes = static_cast<double>(frames) * device.frequency / file.freq * device.FrameBytes();
    if (milliseconds > MaxEffectMilliseconds || convertedBytes > static_cast<double>(MaxEffectBytes))
        throw FileRefused("Le son " + ShownFileName(path).toStdString() + " est refusé : il dure " + std::to_string(milliseconds / 1000)
                           + " s et occupe " + std::to_string(static_cast<int64_t>(convertedBytes) / 1024)
                           + " Ko, plus qu'aucun effet sonore (" + std::to_string(MaxEffectMilliseconds / 1000)
                           + " s, " + std::to_string(MaxEffectBytes / 1024 / 1024) + " Mo). Nagix continue sans ce son.");

    // Only the sample format is converted here, at the file's own frequency
    // and channels: most files are in it already.
    WaveSound sound{{file.freq, device.format, file.channels}, {}};
    sound.samples = converted(*sdl, path, own, wave.get(), static_cast<std::size_t>(frames * frameBytes),
                              sound.format);
    return sound;
}

std::vector<uint8_t> ConvertForDevice(const WaveSound &sound, const AudioFormat &device)
{
    if (!Sdl())
        return {};
    SoundStream stream(sound, device);
    std::vector<uint8_t> out;
    std::array<uint8_t, 4096> piece{};
    while (!stream.Ended()) {
        const int got = stream.Read(piece.data(), static_cast<int>(piece.size()));
        if (got == 0)
            break;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

SoundDeviceState SoundDeviceForTests()
{
    return device().State();
}

void SetSoundDeviceRestForTests(int milliseconds)
{
    device().SetRest(milliseconds);
}

void SetSoundOutputForTests(SoundOutput *output)
{
    installed = output;
}

void PlaySoundFile(const QString &Path, unsigned Flags)
{
    output().Play(Path, Flags);
}
